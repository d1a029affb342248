# `cmake --build build --target dist`: the release's source, build/tardimancer-VERSION.tar.xz,
# of exactly the files git tracks in the commit checked out (what is not committed is not in
# it), each under tardimancer-VERSION/. git dates every file by the commit, the modes are
# rw-r--r-- and rwxr-xr-x whatever the umask, and xz compresses in one thread: the same commit
# gives the same bytes.
set(dist_name tardimancer-${PROJECT_VERSION})
set(dist_file ${PROJECT_BINARY_DIR}/${dist_name}.tar.xz)
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  add_custom_target(dist
    COMMAND sh -c "git diff --quiet HEAD || echo 'dist: uncommitted changes are left out' >&2"
    COMMAND sh -c "${GIT_EXECUTABLE} -c tar.umask=022 archive --format=tar --prefix=${dist_name}/ HEAD | xz -9 --threads=1 >${dist_file}.part"
    COMMAND ${CMAKE_COMMAND} -E rename ${dist_file}.part ${dist_file}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Source tarball ${dist_name}.tar.xz"
    VERBATIM)
else()
  add_custom_target(dist
    COMMAND ${CMAKE_COMMAND} -E echo "dist makes the tarball from a git checkout of the source"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()
