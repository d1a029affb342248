# No folder of the building machine in the binaries: the source folder and the build folder
# both read as "." in the debug information and in __FILE__, and so in the build-id that
# hashes them, so that the same source built in other folders gives the same bytes. The build
# folder comes last: where the two maps fit one path (a build folder inside the sources) the
# compilers take the last map given.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
