#!/usr/bin/env bash
# Fuzzes the timing readers and the period text with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer for a bounded time (FUZZ_SECONDS, default 60) on a copy of the
# seed corpus. Exits non-zero on a crash, a sanitizer finding or a failed check.
# Needs the Debian packages clang and libclang-rt-14-dev (scripts/packages.txt).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${FUZZ_SECONDS:-60}"
build=build-fuzz

# Coverage and sanitizers for everything built, so that the library under test is instrumented
# too; the fuzz target adds the fuzzing engine itself.
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S . -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$instrument" \
  -DTARDIMANCER_FUZZ=ON -DTARDIMANCER_TESTS=OFF -DTARDIMANCER_BENCH=OFF -DTARDIMANCER_APP=OFF
cmake --build "$build" --target timing_fuzz

corpus="$build/corpus/timing"
artifacts="$build/artifacts"
rm -rf "$corpus"
mkdir -p "$corpus" "$artifacts"
cp fuzz/corpus/timing/* "$corpus"/
echo "seed corpus: $(find "$corpus" -type f | wc -l) files"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
"$build/fuzz/timing_fuzz" \
  -max_total_time="$seconds" -max_len=6000 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$corpus" || status=$?

echo "corpus after the run: $(find "$corpus" -type f | wc -l) files"
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
  echo "run-fuzz: findings (exit status $status); see $artifacts" >&2
  exit 1
fi
echo "run-fuzz: no findings"
