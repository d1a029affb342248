# One place for the warning set, so every target of the project builds alike.
add_library(tardimancer_warnings INTERFACE)
target_compile_options(tardimancer_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${TARDIMANCER_WERROR}>:-Werror>
  # GCC 12 at -O3 warns of an overlapping memcpy inside libstdc++'s own std::string code
  # (operator+, assign, resize of short strings), for sizes no string can have: GCC bug
  # 105329 and its duplicates, fixed after GCC 12.2. Only this warning, only on GCC 12.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_GREATER_EQUAL:$<CXX_COMPILER_VERSION>,12>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)

function(tardimancer_target target)
  target_link_libraries(${target} PRIVATE tardimancer_warnings)
endfunction()
