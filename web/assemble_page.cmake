# Puts the page together: the markup with its style, the compiled core and the page's script
# written into it, so one file holds everything.
#   cmake -DTEMPLATE=page.html -DSTYLE=page.css -DCORE=core.js -DWASM=core.wasm
#         -DCALL=core_call.js -DSCRIPT=page.js -DOUTPUT=out.html -P assemble_page.cmake
#
# The WebAssembly goes in as base64 text, which the page decodes and hands to the module
# itself. emscripten's own single-file output would fetch it from a data URL, or compile it
# synchronously, which browsers refuse on the main thread for a module this size.
file(READ ${TEMPLATE} page)
execute_process(COMMAND base64 -w0 ${WASM} OUTPUT_VARIABLE wasm RESULT_VARIABLE failed)
if(failed OR wasm STREQUAL "")
  message(FATAL_ERROR "could not read ${WASM} as base64")
endif()
string(REPLACE "@PAGE_WASM@" "${wasm}" page "${page}")
foreach(part STYLE CORE CALL SCRIPT)
  file(READ ${${part}} text)
  # Inside <script> and <style> the HTML parser ends the element at the first "</script" or
  # "</style" and treats "<!--" specially: none may appear in what goes there.
  string(TOLOWER "${text}" lower)
  foreach(marker "</script" "</style" "<!--" "<script")
    string(FIND "${lower}" "${marker}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${${part}} holds \"${marker}\", which would break the page")
    endif()
  endforeach()
  string(STRIP "${text}" text)
  set(placeholder "@PAGE_${part}@")
  string(FIND "${page}" "${placeholder}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} has no ${placeholder}")
  endif()
  string(REPLACE "${placeholder}" "${text}" page "${page}")
endforeach()
file(WRITE ${OUTPUT} "${page}")
