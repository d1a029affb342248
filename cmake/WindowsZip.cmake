# The Windows release: `cmake --build B --target windows_zip` packs
# tardimancer-cli-VERSION-win64.zip in the build folder.

# The program, its README for Windows, the command line's guide and the license as Windows
# text files (CR LF). Every file is dated the release day and zip -X stores no extra fields
# (access and change times, owner), so the zip is as reproducible as the program.
find_program(TARDIMANCER_ZIP zip REQUIRED)
set(zip_name tardimancer-cli-${PROJECT_VERSION}-win64)
set(zip_dir ${PROJECT_BINARY_DIR}/zip/${zip_name})
set(zip_file ${PROJECT_BINARY_DIR}/${zip_name}.zip)
set(text_files packaging/windows/README.txt=README.txt docs/command-line.md=COMMAND-LINE.txt
               LICENSE=LICENSE.txt)
set(zip_commands)
set(zip_inputs)
set(zip_members ${zip_name}/tardimancer-cli.exe)
foreach(pair IN LISTS text_files)
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  list(APPEND zip_commands COMMAND ${CMAKE_COMMAND} -DFROM=${PROJECT_SOURCE_DIR}/${from}
       -DTO=${zip_dir}/${to} -P ${PROJECT_SOURCE_DIR}/cmake/CrLfText.cmake)
  list(APPEND zip_inputs ${PROJECT_SOURCE_DIR}/${from})
  list(APPEND zip_members ${zip_name}/${to})
endforeach()
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/zip)
add_custom_command(OUTPUT ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_dir} ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tardimancer-cli> ${zip_dir}/tardimancer-cli.exe
  ${zip_commands}
  COMMAND touch -d "${TARDIMANCER_RELEASE_DATE} 00:00:00 UTC" ${zip_members}
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${TARDIMANCER_ZIP} -X -q -9 ${zip_file} ${zip_members}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/zip
  DEPENDS tardimancer-cli ${zip_inputs} ${PROJECT_SOURCE_DIR}/cmake/CrLfText.cmake
  COMMENT "Packing ${zip_name}.zip"
  VERBATIM)
add_custom_target(windows_zip DEPENDS ${zip_file})
