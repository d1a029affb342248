#!/usr/bin/env bash
# configure_without_qt.sh CMAKE SOURCE_DIR: configuring the window where CMake finds no Qt
# fails, and the message names the option that builds the command line alone.
set -uo pipefail
cmake=$1 source_dir=$2
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
output=$("$cmake" -S "$source_dir" -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
    -DTARDIMANCER_TESTS=OFF -DTARDIMANCER_BENCH=OFF 2>&1)
status=$?
[ $status -ne 0 ] || { echo "FAIL: configured without Qt"; exit 1; }
# CMake wraps the message's lines; the option must stand whole on one of them.
grep -q -- '-DTARDIMANCER_APP=OFF builds the command line alone' <<<"$output" ||
    { echo "FAIL: no word of -DTARDIMANCER_APP=OFF:"; echo "$output"; exit 1; }
echo "ok: without Qt: $(grep -m1 -o 'The window needs.*' <<<"$output")"
