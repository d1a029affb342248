# One place for the warning set, so every target of the project builds alike.
add_library(tardimancer_warnings INTERFACE)
target_compile_options(tardimancer_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${TARDIMANCER_WERROR}>:-Werror>)

function(tardimancer_target target)
  target_link_libraries(${target} PRIVATE tardimancer_warnings)
endfunction()
