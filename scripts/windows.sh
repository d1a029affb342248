#!/usr/bin/env bash
# The command line for 64-bit Windows: cross-built with mingw-w64, tested under wine64.
#
#   scripts/windows.sh build             build-windows/cli/tardimancer-cli.exe and, beside
#                                        it, tardimancer-cli-VERSION-win64.zip; the exe's
#                                        path is the last line
#   scripts/windows.sh test [LINUX_CLI]  the build, then its tests under wine: the core's unit
#                                        tests, the exe against LINUX_CLI (default
#                                        build/cli/tardimancer-cli) byte for byte, write
#                                        errors, messages in a console, the header's dates
#
# Everything goes under build-windows: the release build, the test build (check/), GoogleTest
# built for Windows, and the wine prefix.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=${TARDIMANCER_JOBS:-$(nproc 2>/dev/null || echo 2)}
out=build-windows
exe=$out/cli/tardimancer-cli.exe
# The core's unit tests built for Windows. Left out of the Windows build: the command line's
# tests (a POSIX shell), the header's locale tests (localedef, LOCPATH) and its check against
# gmtime_r, the proofs (gpasm, gpsim) and the packaging checks (the Debian tools).
core_tests=(timing/timing_tests timing/exact_delay_tests timing/timing_hardware_tests
    listing/listing_tests windows/host_clock_windows_tests request/request_tests
    solver/solver_tests)

# stage NAME COMMAND...: runs the command and says how long it took.
stage() {
    local name=$1 start=$SECONDS
    shift
    echo "-- $name"
    "$@"
    echo "-- $name: $((SECONDS - start)) s"
}

# configure DIR [cmake options...]: the core and the command line; no window, no benchmarks.
configure() {
    local dir=$1
    shift
    # Boost's headers are the same on every target. A folder of their own keeps the rest of
    # /usr/include (the Linux C library's headers) out of the Windows build.
    mkdir -p "$out/boost"
    ln -sfn /usr/include/boost "$out/boost/boost"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTARDIMANCER_WERROR=ON -DTARDIMANCER_APP=OFF \
        -DTARDIMANCER_BENCH=OFF -DBoost_NO_BOOST_CMAKE=ON -DBoost_INCLUDE_DIR="$PWD/$out/boost" \
        "$@" >/dev/null
}

build_release() {
    configure "$out" -DTARDIMANCER_TESTS=OFF
    cmake --build "$out" --parallel "$jobs" --target tardimancer-cli windows_zip
}

# The core's tests and the test helpers, with a second build of the core and the command line
# in another folder: its exe must be the release exe, byte for byte.
build_tests() {
    local gtest=$out/googletest
    if [ ! -f "$gtest/install/lib/libgtest_main.a" ]; then
        cmake -S /usr/src/googletest -B "$gtest" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_PREFIX="$PWD/$gtest/install" \
            >/dev/null
        cmake --build "$gtest" --parallel "$jobs" --target install >/dev/null
    fi
    configure "$out/check" -DCMAKE_PREFIX_PATH="$PWD/$gtest/install" \
        -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST
    cmake --build "$out/check" --parallel "$jobs" --target "${core_tests[@]##*/}" \
        closed_pipe_launcher file_holder tardimancer-cli windows_zip
}

# Byte-identical builds, the imports of a program that needs no DLL of its own (only Windows'
# own: KERNEL32, msvcrt, and ADVAPI32 for the random canary of the stack protector), the
# version resource and manifest, and the zip.
check_files() {
    cmp "$exe" "$out/check/cli/tardimancer-cli.exe"
    cmp "$out"/tardimancer-cli-*-win64.zip "$out"/check/tardimancer-cli-*-win64.zip
    local imports
    imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | sort | xargs)
    if [ "$imports" != "ADVAPI32.dll KERNEL32.dll msvcrt.dll" ]; then
        echo "$exe imports $imports, not only ADVAPI32.dll, KERNEL32.dll and msvcrt.dll" >&2
        return 1
    fi
    python3 tests/windows/zip_contents.py "$out"/tardimancer-cli-*-win64.zip "$exe"
    echo "$exe: $(stat -c %s "$exe") bytes, imports $imports; byte-identical in two builds"
}

# One wineserver for every run, in a prefix of the build tree. wineboot sets the prefix up
# and starts wine's services with their standard streams sent away: a service started by a
# test's own run would hold that run's pipes open after the program has ended.
start_wine() {
    export WINEPREFIX="$PWD/$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>&1
    trap 'wineserver -k 2>/dev/null || true' EXIT
    wineboot -i </dev/null >/dev/null 2>&1
}

# The literal candidate-by-candidate searches (FastSearch) test integer code with no floating
# point, the same on every target, which the Linux build runs in full; here they would add
# 14 s.
run_core_tests() {
    for program in "${core_tests[@]}"; do
        wine "$out/check/tests/$program.exe" --gtest_brief=1 --gtest_filter='-FastSearch.*'
    done
}

run_cli_tests() {
    local linux_cli=$1
    python3 tests/windows/cli_against_linux.py "$exe" "$linux_cli" 4
    python3 tests/windows/write_errors.py "$exe" "$out/check/tests/windows/closed_pipe_launcher.exe" \
        "$out/check/tests/windows/file_holder.exe"
    python3 tests/windows/console_messages.py "$exe"
    # A German locale for wine to take as the Windows user's, without generating one on the
    # machine.
    mkdir -p "$out/locales"
    localedef -i de_DE -f UTF-8 "$out/locales/de_DE.UTF-8" 2>/dev/null ||
        test -d "$out/locales/de_DE.UTF-8"
    python3 tests/windows/header_dates.py "$exe" "$PWD/$out/locales"
}

case "${1:-}" in
build)
    stage "Windows build" build_release
    echo "$PWD/$exe"
    ;;
test)
    linux_cli=${2:-build/cli/tardimancer-cli}
    if [ ! -x "$linux_cli" ]; then
        echo "$linux_cli is missing: build the Linux command line first" >&2
        exit 1
    fi
    stage "Windows build" build_release
    stage "Windows test build" build_tests
    stage "The exe and the zip" check_files
    stage "Starting wine" start_wine
    stage "Core tests under wine" run_core_tests
    stage "The command line under wine" run_cli_tests "$linux_cli"
    ;;
*)
    echo "usage: scripts/windows.sh build | test [LINUX_CLI]" >&2
    exit 2
    ;;
esac
