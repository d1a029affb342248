# The Windows build's programs are byte-identical from one build to the next.

# No link time in the PE header (and no build folder in the binaries, cmake/PathMap.cmake): two
# builds of the same source, wherever they are made, give the same bytes.
add_link_options(-Wl,--no-insert-timestamp $<$<CONFIG:Release>:-s>)
# A write past a local buffer ends the program (a canary checked on return, libssp linked in
# statically) instead of running on with a broken stack.
add_compile_options(-fstack-protector-strong)
add_link_options(-fstack-protector-strong)

# The exe's version resource and manifest (cli/CMakeLists.txt).
enable_language(RC)
