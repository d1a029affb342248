#!/usr/bin/env bash
# Sets a fresh Debian machine up for Tardimancer, builds it, and then either starts the
# program (run) or runs the whole test suite (test).
#
#   scripts/dev.sh run    install what is missing, build, start the window
#   scripts/dev.sh test   install what is missing, build, run every test, build and check
#                         the Debian package, run the tests again under AddressSanitizer
#                         and UndefinedBehaviorSanitizer, and the fuzzer
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
    local wanted missing=()
    wanted=$(grep -v '^\s*#' scripts/packages.txt | tr -s ' \n' '\n' | grep -v '^$')
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
            "${missing[@]}"
    fi
}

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

# The Debian package of the build in DIR: made by cpack, held to lintian (no error, no
# warning), unpacked into a scratch root, and its CLI run from there must write what the
# build's own CLI writes.
package_check() {
    local dir=$1 deb scratch output
    rm -rf "$dir/package"
    output=$(cpack --config "$dir/CPackConfig.cmake" -G DEB -B "$dir/package" 2>&1) ||
        { echo "$output"; return 1; }
    deb=$(echo "$dir"/package/tardimancer_*.deb)
    echo "$deb: $(dpkg-deb -f "$deb" Depends)"
    lintian --fail-on error,warning --display-level '>=info' "$deb" 2>&1 |
        { grep -v '^running with root privileges' || true; }
    # Installable: apt finds every dependency (a simulation; nothing is installed).
    apt-get install --simulate --quiet=2 "$(realpath "$deb")" >/dev/null
    scratch=$(mktemp -d)
    dpkg-deb -x "$deb" "$scratch"
    "$scratch/usr/bin/tardimancer-cli" --version
    cmp <(SOURCE_DATE_EPOCH=0 "$scratch/usr/bin/tardimancer-cli" --cycles 2000) \
        <(SOURCE_DATE_EPOCH=0 "$dir/cli/tardimancer-cli" --cycles 2000)
    rm -rf "$scratch"
}

case "${1:-}" in
run)
    install_missing_packages
    build build
    if [ -x build/app/tardimancer ]; then
        exec build/app/tardimancer
    fi
    exec build/cli/tardimancer-cli --cycles 2000
    ;;
test)
    install_missing_packages
    echo "== Build and tests (warnings are errors)"
    # Line tables (-g1), not full debug information: a backtrace needs no more, nothing here
    # reads the rest, the package strips it anyway, and the build is a quarter quicker.
    build build -DTARDIMANCER_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
    run_tests build
    echo "== The Debian package"
    time package_check build
    echo "== The same under AddressSanitizer and UndefinedBehaviorSanitizer"
    # -O1 with line tables, as the sanitizers advise: a report needs no more, and this second
    # build compiles in two thirds of the time of -O2 with full debug information.
    build build-sanitize -DTARDIMANCER_WERROR=ON -DTARDIMANCER_SANITIZE=ON -DTARDIMANCER_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
    # The 2147483647-cycle proof spends its 45 s in gpsim, not in our code, which the plain
    # build has already held to it.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_tests build-sanitize -LE proof_long
    # The core where long double is not the x87 format: -mlong-double-64 and aarch64 (qemu).
    bash scripts/portable-tests.sh ld64 aarch64
    if [ -f scripts/run-fuzz.sh ]; then
        echo "== Fuzzing the number readers and the command line"
        bash scripts/run-fuzz.sh
    fi
    echo "All tests passed."
    ;;
*)
    echo "usage: scripts/dev.sh run|test" >&2
    exit 2
    ;;
esac
