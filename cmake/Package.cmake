# `cpack -G DEB` in the build folder: one Debian package of whatever the install rules
# install, its library dependencies worked out from the binaries by dpkg-shlibdeps.
# `cmake --build build --target package` makes the same package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tardimancer)
set(CPACK_PACKAGE_VENDOR "The Tardimancer developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exact delay routines for 8-bit PIC microcontrollers")
set(CPACK_PACKAGE_HOMEPAGE_URL ${TARDIMANCER_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TARDIMANCER_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The long description; CPack puts the summary line ahead of it and indents it as a Debian
# control file wants.
set(CPACK_PACKAGE_DESCRIPTION "Tardimancer writes the assembly source of delay subroutines for PIC
microcontrollers: nested decfsz/goto loops that take exactly the requested
number of instruction cycles, the call that enters them and the return that
leaves them included, with the cost of every instruction in its comment.")
if(TARDIMANCER_APP)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "

The package holds the window (tardimancer) and the command line
(tardimancer-cli), which writes the same listings from build scripts.")
  # Loaded at run time, so dpkg-shlibdeps cannot see them: the X11 platform plugin and the
  # fonts the window's layout is measured in.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
endif()

include(CPack)
