#!/usr/bin/env bash
# reproducible.sh SOURCE_DIR [PACKAGE]: the command line's Debian package is the same bytes
# built from two copies of the sources (each a clone of the commit with the working tree's
# files laid over it) in folders of other names and depths, each with its build folder
# outside it: one under umask 022 with SOURCE_DATE_EPOCH unset, which defaults it to the
# commit's time, the other under umask 077 with SOURCE_DATE_EPOCH exported as that time. Each
# is the hardened Release build a packager makes (dpkg-buildflags in the copy), without the
# window, the tests and the benchmarks.
# Given PACKAGE, a tardimancer-cli package already built from SOURCE_DIR's commit (the test
# command's own, from the whole build inside the sources), only the second copy is built, and
# its package must be the same bytes as that one.
set -euo pipefail
source_dir=$(realpath "$1")
given=${2:+$(realpath "$2")}
jobs=$(nproc 2>/dev/null || echo 2)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# copy DEST: the sources as they lie, tracked and untracked files that git does not ignore.
copy() {
    git clone -q --shared --no-checkout "$source_dir" "$1"
    git -C "$1" checkout -q --detach "$(git -C "$source_dir" rev-parse HEAD)"
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf -) | tar -xf - -C "$1"
}

# package SOURCES BUILD UMASK [SOURCE_DATE_EPOCH]: the package of that build, into BUILD/deb.
package() (
    local sources=$1 build=$2
    umask "$3"
    if [ $# -gt 3 ]; then export SOURCE_DATE_EPOCH=$4; else unset SOURCE_DATE_EPOCH; fi
    cd "$sources"
    # shellcheck source=scripts/build-steps.sh
    source scripts/build-steps.sh
    hardened_options
    local output
    output=$({ cmake -S . -B "$build" -G Ninja -DTARDIMANCER_WERROR=ON -DTARDIMANCER_APP=OFF \
        -DTARDIMANCER_TESTS=OFF -DTARDIMANCER_BENCH=OFF "${hardened[@]}" &&
        cmake --build "$build" --parallel "$jobs" &&
        cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/deb"; } 2>&1) ||
        { echo "$output"; return 1; }
)

if [ -n "$given" ]; then
    first=$given
else
    copy "$work/one/tardimancer"
    package "$work/one/tardimancer" "$work/one/build" 022
    first=$(echo "$work"/one/build/deb/tardimancer-cli_*.deb)
fi
copy "$work/another/deeper/folder/src"
package "$work/another/deeper/folder/src" "$work/build-elsewhere" 077 \
    "$(git -C "$source_dir" log -1 --format=%ct)"
second=$(echo "$work"/build-elsewhere/deb/tardimancer-cli_*.deb)
if ! cmp -s "$first" "$second"; then
    echo "FAIL: $(basename "$first") differs between the two builds:"
    diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") || true
    diff <(dpkg-deb -I "$first") <(dpkg-deb -I "$second") || true
    mkdir "$work/a" "$work/b"
    dpkg-deb -x "$first" "$work/a"
    dpkg-deb -x "$second" "$work/b"
    diff -r "$work/a" "$work/b" || true
    exit 1
fi
echo "$(basename "$first"): the same bytes from both folders ($(sha256sum <"$first" | cut -c1-16))"
