# The layers of the core, kept by the compiler: a library's users find only the headers it
# names as public, and a library finds only its own folder and the public headers of the
# libraries it links. So `#include "solver/routine_search.h"` in listing/ (a layer below the
# solver), or of a private header such as "listing/columns.h" in request/, fails to compile.
#
# Headers keep their "folder/name.h" spelling. Each library gets two include roots in the
# build tree: build/include/TARGET holds a link to each public header, build/include/TARGET-
# private a link to the library's whole folder, for its own sources and its tests.

set(TARDIMANCER_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include)

function(tardimancer_link path link)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} does not exist")
  endif()
  file(CREATE_LINK ${path} ${link} SYMBOLIC COPY_ON_ERROR)
endfunction()

# tardimancer_headers(TARGET FOLDER PUBLIC header.h...): TARGET's sources live in FOLDER (a
# folder of the source tree); the headers named are what its users may include.
function(tardimancer_headers target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PUBLIC")
  set(public_root ${TARDIMANCER_INCLUDE_ROOTS}/${target})
  set(private_root ${TARDIMANCER_INCLUDE_ROOTS}/${target}-private)
  # Made afresh at every configure, so a header taken off the list is no longer reachable.
  file(REMOVE_RECURSE ${public_root} ${private_root})
  file(MAKE_DIRECTORY ${public_root}/${folder} ${private_root})
  foreach(header IN LISTS arg_PUBLIC)
    tardimancer_link(${PROJECT_SOURCE_DIR}/${folder}/${header} ${public_root}/${folder}/${header})
  endforeach()
  # A folder inside another (cli/verify) needs the one around it in the private root too.
  get_filename_component(private_parent ${private_root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${private_parent})
  tardimancer_link(${PROJECT_SOURCE_DIR}/${folder} ${private_root}/${folder})
  target_include_directories(${target} INTERFACE ${public_root} PRIVATE ${private_root})
  set_property(TARGET ${target} PROPERTY TARDIMANCER_PRIVATE_ROOT ${private_root})
endfunction()

# tardimancer_sees_inside(TARGET LIBRARY...): TARGET, a test, also reaches the private
# headers of each LIBRARY, as the library's own sources do.
function(tardimancer_sees_inside target)
  foreach(library IN LISTS ARGN)
    get_target_property(root ${library} TARDIMANCER_PRIVATE_ROOT)
    target_include_directories(${target} PRIVATE ${root})
  endforeach()
endfunction()

# The tests' own support code, included as "tests/proof/pic_sim.h" by tests and fuzz targets.
set(TARDIMANCER_TESTS_ROOT ${TARDIMANCER_INCLUDE_ROOTS}/tests-root)
file(REMOVE_RECURSE ${TARDIMANCER_TESTS_ROOT})
file(MAKE_DIRECTORY ${TARDIMANCER_TESTS_ROOT})
tardimancer_link(${PROJECT_SOURCE_DIR}/tests ${TARDIMANCER_TESTS_ROOT}/tests)
