#!/usr/bin/env bash
# memory_limits.sh STEP_KIB EXPECTED_STATUS OUT_OF_MEMORY_LINE PROGRAM [ARGUMENT...]
# Runs PROGRAM with its arguments under address-space limits rising from 1 MiB until it has
# finished normally 32 times running: in steps of 256 KiB while the system cannot load it, then
# of STEP_KIB. At every limit at which it runs it must either end normally (the status given,
# the same standard output and standard error as without a limit) or
# report the lack of memory (status 5, the line alone on standard error, nothing on standard
# output), never abort or crash. A limit too small for the dynamic loader to map the libraries
# ends the program before it starts (status 127, the loader's message), and a smaller one
# kills it on the way in (SIGSEGV, before the loader has said anything): both are the system's
# business, as is a library that ends the process from its own initializer with its own
# "Out of memory" (status 1). Each answer must appear in the sweep, or it shows nothing.
set -uo pipefail
step=$1
expected_status=$2
line=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=920815509

"$@" >"$work/expected" 2>"$work/expected-err"
[ $? -eq "$expected_status" ] || { echo "FAIL: with no limit the status is not $expected_status"; exit 1; }
printf '%s\n' "$line" >"$work/line"
failures=0
finished=0
short=0
in_a_row=0
coarse=1     # 256 KiB steps until the program first runs, then back one step and STEP_KIB
kernel=1     # no limit has let the loader speak yet
kib=1024
while [ $in_a_row -lt 32 ] && [ $kib -le 1048576 ]; do
    # In a subshell whose own notices of a crash go nowhere: the status tells (124 for a run
    # that had not ended after 30 s, a hang).
    status=$( { timeout 30 prlimit --as=$((kib * 1024)) "$@" >"$work/out" 2>"$work/err"; echo $?; } 2>/dev/null)
    if [ $kernel -eq 1 ] && [ "$status" -eq 139 ] && [ ! -s "$work/out" ] && [ ! -s "$work/err" ]; then
        kib=$((kib + (coarse ? 256 : step)))
        continue
    fi
    kernel=0
    if [ "$status" -eq 127 ] && [ ! -s "$work/out" ] &&
        grep -qE 'error while loading shared libraries|cannot allocate TLS' "$work/err"; then
        kib=$((kib + (coarse ? 256 : step)))
        continue
    fi
    # A library that runs out in its own initializer, before any code of the program's, and
    # ends the process with its own words (libgomp, loaded by the window's graphics stack).
    if [ "$status" -eq 1 ] && [ ! -s "$work/out" ] && grep -qE '^lib[a-z0-9_+-]*: Out of memory' "$work/err"; then
        kib=$((kib + (coarse ? 256 : step)))
        continue
    fi
    if [ $coarse -eq 1 ]; then
        coarse=0
        kib=$((kib - 256 + step))
        continue
    fi
    if [ "$status" -eq "$expected_status" ] && cmp -s "$work/out" "$work/expected" &&
        cmp -s "$work/err" "$work/expected-err"; then
        finished=$((finished + 1))
        in_a_row=$((in_a_row + 1))
    elif [ "$status" -eq 5 ] && [ ! -s "$work/out" ] && cmp -s "$work/err" "$work/line"; then
        short=$((short + 1))
        in_a_row=0
    else
        echo "FAIL: at $kib KiB, status $status; standard error: $(head -c 300 "$work/err")"
        failures=$((failures + 1))
        in_a_row=0
    fi
    kib=$((kib + step))
done
echo "$short limits short of memory, $finished finished, up to $kib KiB"
[ $in_a_row -ge 32 ] || { echo "FAIL: never finished 32 times running"; failures=$((failures + 1)); }
[ $short -gt 0 ] || { echo "FAIL: no limit ran short of memory"; failures=$((failures + 1)); }
[ $failures -eq 0 ]
