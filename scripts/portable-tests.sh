#!/usr/bin/env bash
# The core libraries' tests (timing, solver, listing) where long double is not the x87 format:
#   ld64     x86-64 with GCC's -mlong-double-64 (long double is the 53-bit double)
#   aarch64  a cross build with g++-aarch64-linux-gnu (113-bit long double), run under qemu-user
# The aarch64 build gets its own GoogleTest, built from Debian's sources (/usr/src/googletest
# from libgtest-dev) with the cross compiler. The ld64 build links Debian's own: GoogleTest's
# compiled part takes and gives no long double (only the tests' own code, built with
# -mlong-double-64, holds one), so the 53-bit build needs no GoogleTest of its own. No Qt, no
# benchmarks, no command line.
#
#   scripts/portable-tests.sh [ld64|aarch64]...   (both when none is named)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=$(nproc 2>/dev/null || echo 2)

# The literal candidate-by-candidate searches the fast solver is held to take over a minute of
# CPU, and tenfold that under qemu. They test integer code with no floating point in it, the
# same on every target, and the x86-64 build runs them in full: here the native build keeps only
# the two quick ones (2 s), and qemu none.
heavy_literal='FastSearch.MatchesLiteralOnShapeBoundariesAndKnownCounts:FastSearch.FirstMatchTableAgreesWithLiteralSearch:FastSearch.MatchesLiteralOrderOnWindowsOfThreeLoopCounts'

# portable_build NAME GTEST [cmake options...]: the core and its tests in build-NAME, with a
# GoogleTest built there for the target (GTEST own) or Debian's (GTEST system).
portable_build() {
    local name=$1 gtest=$2
    shift 2
    local dir="build-$name" gtest_prefix=()
    # Optimised but without debug information: these builds are for running, not debugging, and
    # -g doubles the compile time.
    if [ "$gtest" = own ]; then
        cmake -S /usr/src/googletest -B "$dir/googletest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
            -DCMAKE_INSTALL_PREFIX="$PWD/$dir/googletest/install" "$@" >/dev/null
        cmake --build "$dir/googletest" --parallel "$jobs" --target install >/dev/null
        gtest_prefix=(-DCMAKE_PREFIX_PATH="$PWD/$dir/googletest/install")
    fi
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DTARDIMANCER_WERROR=ON -DTARDIMANCER_APP=OFF -DTARDIMANCER_BENCH=OFF "${gtest_prefix[@]}" \
        -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST "$@"
    cmake --build "$dir" --parallel "$jobs" --target timing_tests exact_delay_tests solver_tests listing_tests
}

# run_core_tests NAME SOLVER_FILTER [launcher...]
run_core_tests() {
    local dir="build-$1" solver_filter=$2
    shift 2
    "$@" "$dir/tests/timing/timing_tests" --gtest_brief=1
    "$@" "$dir/tests/timing/exact_delay_tests" --gtest_brief=1
    "$@" "$dir/tests/listing/listing_tests" --gtest_brief=1
    "$@" "$dir/tests/solver/solver_tests" --gtest_brief=1 --gtest_filter="$solver_filter"
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(ld64 aarch64)
fi
for target in "${targets[@]}"; do
    case "$target" in
    ld64)
        echo "== Core tests with a 53-bit long double (-mlong-double-64)"
        portable_build ld64 system -DCMAKE_CXX_FLAGS=-mlong-double-64
        run_core_tests ld64 "-$heavy_literal"
        ;;
    aarch64)
        echo "== Core tests cross-built for aarch64, run under qemu-user"
        # Boost's headers (the exact road's rationals) are the same for every target; only its
        # CMake package files are per architecture, so the headers are named directly.
        portable_build aarch64 own -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" \
            -DBoost_NO_BOOST_CMAKE=ON -DBoost_INCLUDE_DIR=/usr/include
        run_core_tests aarch64 "-FastSearch.*" qemu-aarch64-static -L /usr/aarch64-linux-gnu
        ;;
    *)
        echo "usage: scripts/portable-tests.sh [ld64|aarch64]..." >&2
        exit 2
        ;;
    esac
done
