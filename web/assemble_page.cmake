# Puts the page together: the markup with its style, the compiled core and the page's script
# written into it, so one file holds everything.
#   cmake -DTEMPLATE=page.html -DSTYLE=page.css -DCORE=core.js -DCALL=core_call.js
#         -DSCRIPT=page.js -DOUTPUT=out.html -P assemble_page.cmake
file(READ ${TEMPLATE} page)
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
