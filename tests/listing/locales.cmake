# Compiles two real locales for the header's user-locale test into the build tree, found
# through LOCPATH, so the test needs no locale generated on the machine: de_DE as Debian ships
# it (24-hour clock, day first), and a copy of it whose date text is longer than 255 bytes
# and whose time form holds a line break, a tab and a carriage return.
find_program(LOCALEDEF localedef REQUIRED)
set(DE_DE_SOURCE /usr/share/i18n/locales/de_DE)
if(NOT EXISTS ${DE_DE_SOURCE})
  message(FATAL_ERROR "${DE_DE_SOURCE} is missing (Debian package locales)")
endif()

set(TEST_LOCALES ${CMAKE_CURRENT_BINARY_DIR}/locales)
# localedef (glibc 2.36) aborts on a form string of more than about 57 bytes, so the long date
# comes from a long name of Sunday (7 March 1999 was one) written six times.
file(READ ${DE_DE_SOURCE} de_de)
set(long_forms "${de_de}")
function(rewrite from to)
  string(FIND "${long_forms}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${DE_DE_SOURCE} no longer holds ${from}, which the test rewrites")
  endif()
  string(REPLACE "${from}" "${to}" rewritten "${long_forms}")
  set(long_forms "${rewritten}" PARENT_SCOPE)
endfunction()
rewrite("d_fmt   \"%d.%m.%Y\"" "d_fmt   \"%A %A %A %A %A %A %d.%m.%Y\"")
rewrite("t_fmt   \"%T\"" "t_fmt   \"%H<U000A>%M<U0009>%S<U000D>\"")
rewrite("\"Sonntag\"" "\"Sonntag_der_siebte_Tag_der_Woche_und_ein_Ruhetag\"")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/de_DE_long_forms "${long_forms}")

add_custom_command(
  OUTPUT ${TEST_LOCALES}/de_DE.UTF-8/LC_TIME ${TEST_LOCALES}/de_DE.UTF-8@long/LC_TIME
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TEST_LOCALES}
  COMMAND ${LOCALEDEF} -i ${DE_DE_SOURCE} -f UTF-8 ${TEST_LOCALES}/de_DE.UTF-8
  COMMAND ${LOCALEDEF} -i ${CMAKE_CURRENT_BINARY_DIR}/de_DE_long_forms -f UTF-8
          ${TEST_LOCALES}/de_DE.UTF-8@long
  DEPENDS ${DE_DE_SOURCE}
  COMMENT "Compiling the test locales"
  VERBATIM)
add_custom_target(listing_test_locales
  DEPENDS ${TEST_LOCALES}/de_DE.UTF-8/LC_TIME ${TEST_LOCALES}/de_DE.UTF-8@long/LC_TIME)
