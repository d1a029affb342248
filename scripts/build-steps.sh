# The build and test steps scripts/dev.sh and scripts/debian13-inside.sh share; sourced, with
# $jobs set to the number of parallel jobs.

# build DIR [cmake options...]
build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" --parallel "$jobs"
}

# run_tests DIR [ctest options...]
run_tests() {
    local dir=$1
    shift
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" "$@"
}

# The options of a hardened Release build with Debian's own flags (dpkg-buildflags, every
# hardening feature on), as the building guide describes the package build, into the array
# `hardened`: the test command's main builds are this build, so that the packages it checks
# are the ones a packager makes.
hardened_options() {
    local maint=DEB_BUILD_MAINT_OPTIONS=hardening=+all
    hardened=(-DCMAKE_BUILD_TYPE=Release
        "-DCMAKE_CXX_FLAGS=$(env $maint dpkg-buildflags --get CXXFLAGS) $(env $maint dpkg-buildflags --get CPPFLAGS)"
        "-DCMAKE_EXE_LINKER_FLAGS=$(env $maint dpkg-buildflags --get LDFLAGS)")
}
