# Run by cpack once it has made the packages: each member of a .deb (debian-binary,
# control.tar.*, data.tar.*) marked rw-r--r-- in the ar archive, as dpkg-deb marks them. cpack
# writes a member's mode as the member's scratch file had it, which is less the umask cpack
# runs under; the packages are the same whatever that umask. A member's header is 60
# characters: name, time, owner, group, then the mode (octal, 8 wide) and the size (10 wide);
# the members start after the 8-character "!<arch>\n", each on an even offset.
set(wanted_mode "100644  ")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" total)
  set(at 8)
  while(at LESS total)
    file(READ "${package}" header OFFSET ${at} LIMIT 60)
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 10 size)
    string(STRIP "${size}" size)
    if(NOT size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at ${at}")
    endif()
    if(NOT mode STREQUAL wanted_mode)
      math(EXPR mode_at "${at} + 40")
      execute_process(
        COMMAND sh -c "printf '%s' '${wanted_mode}' | dd of='${package}' bs=1 seek=${mode_at} conv=notrunc status=none"
        RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "${package}: the mode of the member at ${at} could not be set")
      endif()
    endif()
    math(EXPR at "${at} + 60 + ${size} + ${size} % 2")
  endwhile()
endforeach()
