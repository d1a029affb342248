# The Windows build's programs are byte-identical from one build to the next.

# No link time in the PE header (and no build folder in the binaries, cmake/PathMap.cmake): two
# builds of the same source, wherever they are made, give the same bytes.
add_link_options(-Wl,--no-insert-timestamp $<$<CONFIG:Release>:-s>)
