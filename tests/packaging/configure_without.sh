#!/usr/bin/env bash
# configure_without.sh CMAKE SOURCE_DIR: configuring where CMake finds no Qt, no Boost, no
# GoogleTest, no Google Benchmark or no ImageMagick stops, and the message names the Debian
# package to install and, where there is one, the option that builds without it.
set -uo pipefail
cmake=$1 source_dir=$2
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# without WHAT PACKAGE OPTION_TEXT CMAKE_ARGS...: configuring fails with one message that names
# PACKAGE and, unless it is empty, OPTION_TEXT (read with CMake's line wrapping undone).
without() {
    local what=$1 package=$2 option=$3 output status message
    shift 3
    output=$("$cmake" -S "$source_dir" -B "$work/$what" -G Ninja "$@" 2>&1)
    status=$?
    message=$(sed -n '/^CMake Error/,/^-- Configuring incomplete/p' <<<"$output" |
        sed '1d;$d' | tr -s ' \n' ' ')
    if [ $status -eq 0 ]; then
        echo "FAIL: configured without $what"
        failures=$((failures + 1))
    elif [ "$(grep -c '^CMake Error' <<<"$output")" -ne 1 ] ||
        [[ "$message" != *"(Debian: $package"* ]] ||
        { [ -n "$option" ] && [[ "$message" != *"$option"* ]]; }; then
        echo "FAIL: without $what, not one message naming $package${option:+ and $option}:"
        echo "$output"
        failures=$((failures + 1))
    else
        echo "ok: without $what:$message"
    fi
}

quick=(-DTARDIMANCER_TESTS=OFF -DTARDIMANCER_BENCH=OFF)
without Qt qt6-base-dev '-DTARDIMANCER_APP=OFF builds the command line alone' \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON "${quick[@]}"
without Boost libboost-dev '' -DCMAKE_DISABLE_FIND_PACKAGE_Boost=ON -DTARDIMANCER_APP=OFF \
    "${quick[@]}"
without GoogleTest libgtest-dev '-DTARDIMANCER_TESTS=OFF builds without the tests' \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DTARDIMANCER_APP=OFF -DTARDIMANCER_BENCH=OFF
without Benchmark libbenchmark-dev '-DTARDIMANCER_BENCH=OFF builds without the benchmarks' \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DTARDIMANCER_APP=OFF -DTARDIMANCER_TESTS=OFF
# No program in the system's folders: the compiler and Ninja named, convert not found.
without ImageMagick imagemagick '-DTARDIMANCER_APP=OFF builds the command line alone' \
    "-DCMAKE_SYSTEM_IGNORE_PATH=/usr/bin;/bin;/usr/local/bin" \
    -DCMAKE_CXX_COMPILER="$(command -v c++)" -DCMAKE_MAKE_PROGRAM="$(command -v ninja)" \
    "${quick[@]}"
[ $failures -eq 0 ]
