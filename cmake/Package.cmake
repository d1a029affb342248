# `cpack -G DEB` in the build folder: one Debian package per install component, their library
# dependencies worked out from the binaries by dpkg-shlibdeps. `cmake --build build --target
# package` makes the same packages.
#
#   tardimancer-cli  the command line, its manual page and completion: libc and libstdc++ only
#   tardimancer      the window and what a desktop shows of it (built with the window only)
#
# The window does not run the command line, so neither package needs the other. The release's
# source is `cmake --build build --target dist` (cmake/Dist.cmake), not CPack's source packages.
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseDate.cmake)

set(CPACK_GENERATOR DEB)
# The packages' file times are SOURCE_DATE_EPOCH where the packager gives it, else the time of
# the commit built, else (sources outside git) the release day: the same sources give the same
# packages whenever they are made. cpack reads the variable from its environment when it
# packs, so the default is set there, in the file cpack reads first.
find_package(Git QUIET)
set(TARDIMANCER_SOURCE_DATE "")
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE TARDIMANCER_SOURCE_DATE
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT TARDIMANCER_SOURCE_DATE MATCHES "^[0-9]+$")
  tardimancer_epoch_of_day(TARDIMANCER_SOURCE_DATE ${TARDIMANCER_RELEASE_DATE})
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CPackSourceDate.cmake CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @TARDIMANCER_SOURCE_DATE@)
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSourceDate.cmake)
set(CPACK_PACKAGE_NAME tardimancer)
set(CPACK_PACKAGE_VENDOR "The Tardimancer developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${TARDIMANCER_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The folders the packages' files go into are made rwxr-xr-x whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${TARDIMANCER_DIRECTORY_PERMISSIONS})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CPackFolderModes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CPackMemberModes.cmake)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TARDIMANCER_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The assembler and the simulator the manual pages send the listings to.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gputils, gpsim")

# Each description's first line is its summary; CPack indents the rest as a Debian control
# file wants.
set(what_it_writes "Tardimancer writes the assembly source of delay subroutines for PIC
microcontrollers: nested decfsz/goto loops that take exactly the requested
number of instruction cycles, the call that enters them and the return that
leaves them included, with the cost of every instruction in its comment.")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME tardimancer-cli)
set(CPACK_DEBIAN_CLI_DESCRIPTION "exact delay routines for 8-bit PIC microcontrollers (command line)
${what_it_writes}

This package holds the command line (tardimancer-cli), which writes the
listings and include files that gpasm assembles from build scripts.")

if(TARDIMANCER_APP)
  list(APPEND CPACK_COMPONENTS_ALL window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME tardimancer)
  set(CPACK_DEBIAN_WINDOW_DESCRIPTION "exact delay routines for 8-bit PIC microcontrollers (window)
${what_it_writes}

This package holds the window (tardimancer). The command line that writes
the same listings from build scripts is in the package tardimancer-cli.")
  # Loaded at run time, so dpkg-shlibdeps cannot see them: the X11 platform plugin and the
  # fonts the window's layout is measured in.
  set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
endif()

# CPack's source packages would take the source folder as it lies (build folders and all).
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME tardimancer-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build[^/]*/" "/out/" "/\\\\.cache/")

include(CPack)
