#!/usr/bin/env bash
# Sets a fresh Debian machine up for Tardimancer, builds it, and then either starts the
# program (run) or runs the whole test suite (test).
#
#   scripts/dev.sh run    install what is missing, build, start the window
#   scripts/dev.sh web    install what is missing, build the web page, print its path
#   scripts/dev.sh test   install what is missing, build, run every test, build and check
#                         the Debian packages (and that they are reproducible) and the source
#                         tarball, build and test on Debian 13 in a chroot
#                         (scripts/debian13.sh), test the web page, run the tests again under
#                         AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzzer
#   scripts/dev.sh package  the hardened build, its Debian packages and the source tarball
#   scripts/dev.sh windows  install what is missing, build tardimancer-cli.exe and its zip
#                         (scripts/windows.sh; the exe's path is the last line); `test` runs
#                         its tests under wine
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_missing_packages PURPOSE...: the packages.txt packages of those purposes.
install_missing_packages() {
    local wanted missing=()
    wanted=$(bash scripts/packages.sh "$@")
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

# shellcheck source=scripts/build-steps.sh
source "$root/scripts/build-steps.sh"

# The Debian packages of the build in DIR, made under a umask that lets the group write: each
# held to lintian (no error, no warning) and installable (apt simulates it), the command line's
# free of Qt, and the programs run from the unpacked packages, hardened, the command line
# writing what the build's own writes.
package_check() (
    local dir=$1 deb debs scratch output
    umask 002
    rm -rf "$dir/package"
    output=$(cpack --config "$dir/CPackConfig.cmake" -G DEB -B "$dir/package" 2>&1) ||
        { echo "$output"; return 1; }
    mapfile -t debs < <(realpath "$dir"/package/*.deb)
    for deb in "${debs[@]}"; do
        echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends Suggests | tr '\n' ' ')"
        lintian --fail-on error,warning --display-level '>=info' "$deb" 2>&1 |
            { grep -v '^running with root privileges' || true; }
    done
    if [[ "$(dpkg-deb -f "$dir"/package/tardimancer-cli_*.deb Depends)" == *[Qq]t* ]]; then
        echo "FAIL: tardimancer-cli depends on Qt"
        return 1
    fi
    # Installable: apt finds every dependency (a simulation; nothing is installed).
    apt-get install --simulate --quiet=2 "${debs[@]}" >/dev/null
    scratch=$(mktemp -d)
    for deb in "${debs[@]}"; do
        dpkg-deb -x "$deb" "$scratch/$(basename "$deb" .deb)"
    done
    local cli=("$scratch"/tardimancer-cli_*/usr/bin/tardimancer-cli)
    "${cli[0]}" --version
    cmp <(SOURCE_DATE_EPOCH=0 "${cli[0]}" --cycles 2000) \
        <(SOURCE_DATE_EPOCH=0 "$dir/cli/tardimancer-cli" --cycles 2000)
    local programs=("${cli[0]}")
    if [ -e "$dir/app/tardimancer" ]; then
        local window=("$scratch"/tardimancer_*/usr/bin/tardimancer)
        env -u DISPLAY -u WAYLAND_DISPLAY "${window[0]}" --version
        programs+=("${window[0]}")
    fi
    bash tests/packaging/hardened.sh "$dir/compile_commands.json" "${programs[@]}"
    rm -rf "$scratch"
)

# The release's source tarball (the dist target of the build in DIR) holds what a user needs:
# unpacked elsewhere it configures (which finds every source file of the core, the command
# line and all their tests), builds the command line and its tests, and passes them with the
# installed files' checks. Only that much is built, to keep this cheap; the full build has
# built and run everything else from the same committed files.
dist_check() (
    local dir=$1 tarball scratch
    cmake --build "$dir" --target dist >/dev/null
    tarball=$(echo "$dir"/tardimancer-*.tar.xz)
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    tar -xJf "$tarball" -C "$scratch"
    echo "$(basename "$tarball"): $(tar -tJf "$tarball" | grep -vc '/$') files"
    cd "$scratch"/tardimancer-*/
    cmake -S . -B build -G Ninja -DTARDIMANCER_WERROR=ON -DTARDIMANCER_APP=OFF \
        -DTARDIMANCER_BENCH=OFF >/dev/null
    cmake --build build --parallel "$jobs" --target tardimancer-cli cli_tests request_tests \
        tardimancer_packaging_files >/dev/null
    # The test programs not built are listed as *_NOT_BUILT.
    run_tests build -E NOT_BUILT
)

# The web page: the core compiled with emscripten into one HTML file, build-web/tardimancer.html.
web_build() {
    local output
    # emscripten's tools run on the node on PATH and need Debian's JavaScript modules, which a
    # Node not from Debian does not look for.
    output=$(NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -G Ninja \
        -DTARDIMANCER_WERROR=ON -DCMAKE_BUILD_TYPE=MinSizeRel 2>&1) || { echo "$output"; return 1; }
    NODE_PATH=/usr/share/nodejs cmake --build build-web --parallel "$jobs"
}

# web_tests CLI: the page's core held to the native CLI and at the edges of its binding, then
# the page in headless Chromium (its screenshots in build-web/test-logs).
web_tests() {
    node tests/web/core_matches_cli.mjs build-web/tardimancer.html "$1" &&
        node tests/web/core_edges.mjs build-web/tardimancer.html "$1" &&
        node tests/web/page_in_browser.mjs build-web/tardimancer.html "$1" build-web/test-logs
}

case "${1:-}" in
web)
    install_missing_packages cli web
    web_build
    echo "$root/build-web/tardimancer.html"
    ;;
run)
    install_missing_packages cli window verify
    build build
    if [ -x build/app/tardimancer ]; then
        exec build/app/tardimancer
    fi
    exec build/cli/tardimancer-cli --cycles 2000
    ;;
test)
    install_missing_packages cli window verify tests fuzz portable web windows debian13
    echo "== Build and tests (warnings are errors)"
    hardened_options
    build build -DTARDIMANCER_WERROR=ON "${hardened[@]}"
    run_tests build
    echo "== The Debian packages"
    time package_check build
    # The package of that build against one built from a copy elsewhere, with another umask
    # and SOURCE_DATE_EPOCH exported.
    time bash tests/packaging/reproducible.sh . build/package/tardimancer-cli_*.deb
    echo "== The source tarball"
    time dist_check build
    echo "== Debian 13 (trixie) in a chroot"
    time bash scripts/debian13.sh test
    echo "== The web page"
    time { web_build && web_tests build/cli/tardimancer-cli; }
    echo "== The same under AddressSanitizer and UndefinedBehaviorSanitizer"
    # -O1 with line tables, as the sanitizers advise: a report needs no more, and this second
    # build compiles in two thirds of the time of -O2 with full debug information.
    build build-sanitize -DTARDIMANCER_WERROR=ON -DTARDIMANCER_SANITIZE=ON -DTARDIMANCER_BENCH=OFF \
        -DTARDIMANCER_PROOF_TESTS=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
    # Not again here, nor built (44 s of the 63 on 2 cores, and a minute of compiling): the gpsim
    # proofs, which spend their time in gpsim, not in our code; the window under openbox, the same window code as without a
    # window manager; and the fast searches' long comparisons with the literal ones, integer
    # code that the quick comparisons (shape boundaries, random counts) run here too. The
    # plain build has run them all.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_tests build-sanitize -LE proof \
        -E 'window_under_openbox|FastSearch\.(MatchesLiteralOnEverySmallCount|FirstMatchTableAgreesWithLiteralSearch|MatchesLiteralOrderOnWindowsOfThreeLoopCounts)$'
    # The core where long double is not the x87 format: -mlong-double-64 and aarch64 (qemu).
    bash scripts/portable-tests.sh ld64 aarch64
    echo "== The command line for Windows, under wine"
    time bash scripts/windows.sh test build/cli/tardimancer-cli
    if [ -f scripts/run-fuzz.sh ]; then
        echo "== Fuzzing the number readers and the command line"
        bash scripts/run-fuzz.sh
    fi
    echo "All tests passed."
    ;;
package)
    # The test command's package stage alone: the hardened build, its packages, the tarball.
    hardened_options
    build build -DTARDIMANCER_WERROR=ON "${hardened[@]}"
    time package_check build
    # The package of that build against one built from a copy elsewhere, with another umask
    # and SOURCE_DATE_EPOCH exported.
    time bash tests/packaging/reproducible.sh . build/package/tardimancer-cli_*.deb
    time dist_check build
    ;;
windows)
    install_missing_packages cli windows
    bash scripts/windows.sh build
    ;;
*)
    echo "usage: scripts/dev.sh run|web|test|package|windows" >&2
    exit 2
    ;;
esac
