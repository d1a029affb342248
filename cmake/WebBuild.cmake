# What the core needs to build with emscripten for the web page (web/), set before its folders
# are added.

# Every object throws and catches: the core reports faults as C++ exceptions.
add_compile_options(-fexceptions)

# The exact road's rationals are Boost's header-only part, the same for every target. The
# headers are named through a folder of their own: /usr/include as a whole would put the build
# machine's C library before emscripten's.
set(web_boost ${CMAKE_BINARY_DIR}/boost-headers)
file(MAKE_DIRECTORY ${web_boost})
file(CREATE_LINK /usr/include/boost ${web_boost}/boost SYMBOLIC)
set(Boost_NO_BOOST_CMAKE ON)
set(Boost_INCLUDE_DIR ${web_boost} CACHE PATH "Boost's headers, for the web build")
# Boost's exceptions name their header: name it where it is, whatever the build folder.
add_compile_options(-ffile-prefix-map=${web_boost}/=/usr/include/)
