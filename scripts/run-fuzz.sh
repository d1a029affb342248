#!/usr/bin/env bash
# Fuzzes with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, each target for a
# bounded time (FUZZ_SECONDS, default 30) on a copy of its seed corpus: timing (the edit-field
# readers and the period text) and cli (the whole command line and the exact road's readers).
# Exits non-zero on a crash, a sanitizer finding or a failed check.
# Needs the Debian packages clang and libclang-rt-dev (scripts/packages.txt).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
seconds="${FUZZ_SECONDS:-30}"
build=build-fuzz

# Coverage and sanitizers for everything built, so that the library under test is instrumented
# too; the fuzz target adds the fuzzing engine itself.
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S . -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="$instrument" \
  -DTARDIMANCER_FUZZ=ON -DTARDIMANCER_TESTS=OFF -DTARDIMANCER_BENCH=OFF -DTARDIMANCER_APP=OFF
cmake --build "$build" --target timing_fuzz cli_fuzz

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# fuzz TARGET: one bounded run on a fresh copy of the target's seed corpus; its output goes to
# build-fuzz/TARGET.log. Fails on a crash, a sanitizer finding or a failed check.
fuzz() {
  local target=$1
  local corpus="$build/corpus/$target" artifacts="$build/artifacts/$target" status=0
  rm -rf "$corpus" "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  cp fuzz/corpus/"$target"/* "$corpus"/
  {
    echo "$target: seed corpus $(find "$corpus" -type f | wc -l) files"
    # Run in the build folder, so that whatever libFuzzer writes beside its artifacts (a
    # crash-* file, a fuzz-*.log) stays out of the sources.
    (cd "$build" && "$root/$build/fuzz/${target}_fuzz" \
      -max_total_time="$seconds" -max_len=6000 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$root/$artifacts/" "$root/$corpus") || status=$?
    echo "$target: corpus after the run $(find "$corpus" -type f | wc -l) files"
  } >"$build/$target.log" 2>&1
  [ "$status" -eq 0 ] && [ -z "$(ls -A "$artifacts")" ]
}

# The targets run side by side: each is one process on one core.
targets=(timing cli)
pids=()
for target in "${targets[@]}"; do
  fuzz "$target" &
  pids+=($!)
done
findings=0
for i in "${!targets[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  target=${targets[$i]}
  grep -E "seed corpus|corpus after|^stat::|^==[0-9]+==|ERROR|SUMMARY" "$build/$target.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$build/$target.log" >&2
    echo "run-fuzz: $target findings; see $build/$target.log and $build/artifacts/$target" >&2
    findings=1
  fi
done
if [ "$findings" -ne 0 ]; then
  exit 1
fi
echo "run-fuzz: no findings"
