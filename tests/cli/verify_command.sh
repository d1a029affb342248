#!/usr/bin/env bash
# verify_command.sh PROGRAM
# --verify as a user meets it: the listing written as without it and one verdict line on
# standard error; no progress unless standard error is a terminal, and then a few percent
# lines that the verdict wipes; a line naming the missing tools; and after Ctrl+C or SIGTERM
# no gpsim left running and no scratch folder left behind.
set -uo pipefail
program=$(realpath "$1")
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=920815509
mkdir "$work/tmp" "$work/here"
cd "$work/here" || exit 1
export TMPDIR=$work/tmp

# Not a terminal: the text as without --verify, the verdict alone on standard error, nothing
# left in the temporary folder and nothing written beside the user.
"$program" --cycles 1000 >"$work/plain.out"
"$program" --cycles 1000 --verify >"$work/verified.out" 2>"$work/verified.err"
status=$?
[ $status -eq 0 ] || fail "--verify exited with $status: $(cat "$work/verified.err")"
cmp -s "$work/plain.out" "$work/verified.out" || fail "--verify changed the listing"
[ "$(grep -c '' "$work/verified.err")" -eq 1 ] && grep -q '^verify: DEMORA took 1000 cycles on PIC16F84 (gpsim [0-9.]*): exact; ' "$work/verified.err" ||
    fail "not one verdict line: $(cat -A "$work/verified.err")"
grep -q $'\r' "$work/verified.err" && fail "progress written where no terminal shows it"
left=$(find "$work/tmp" "$work/here" -mindepth 1)
[ -z "$left" ] || fail "files left: $left"

# Without the tools: the listing still written, one line naming the packages, status 7.
mkdir "$work/nothing"
PATH=$work/nothing "$program" --cycles 1000 --verify >"$work/missing.out" 2>"$work/missing.err"
status=$?
[ $status -eq 7 ] || fail "without the tools the status is $status, not 7"
cmp -s "$work/plain.out" "$work/missing.out" || fail "without the tools the listing was not written"
[ "$(cat "$work/missing.err")" = "tardimancer-cli: --verify needs gpasm and gpsim, which are not on PATH: install the Debian packages gputils and gpsim" ] ||
    fail "without the tools: $(cat "$work/missing.err")"

# A terminal (script's pseudo-terminal): 100,000,000 cycles, about a second of gpsim, show the
# share run and the time left a few times, each line rewriting the last, wiped before the
# verdict.
started=$(date +%s%N)
script -qec "'$program' --cycles 50000000 --verify >/dev/null" /dev/null >"$work/tty.out" 2>&1
status=$?
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
[ $status -eq 0 ] || fail "under a terminal the status is $status: $(cat -A "$work/tty.out")"
mapfile -t updates < <(grep -oE 'verify: [0-9]+% of 100000000 cycles run' "$work/tty.out")
[ ${#updates[@]} -ge 1 ] || fail "no progress on a terminal: $(cat -A "$work/tty.out")"
grep -qE 'verify: [0-9]+% of 100000000 cycles run, (about [0-9]+ s|under 1 s) left' "$work/tty.out" ||
    fail "no time left on the progress line: $(cat -A "$work/tty.out")"
[ ${#updates[@]} -le $((elapsed_ms / 250 + 1)) ] ||
    fail "${#updates[@]} progress lines in $elapsed_ms ms, more than four a second"
last=-1
for update in "${updates[@]}"; do
    percent=${update#verify: }
    percent=${percent%%%*}
    [ "$percent" -ge "$last" ] || fail "progress went back: ${updates[*]}"
    last=$percent
done
tr -d '\n' <"$work/tty.out" | grep -qE $'\r +\rverify: DEMORA took 50000000 cycles on PIC16F84 \\(gpsim [0-9.]+\\): exact; ' ||
    fail "the verdict does not replace the progress line: $(cat -A "$work/tty.out")"

# A signal mid-proof: gpsim stopped, the scratch folder gone, the program ended by the signal.
for signal in INT TERM; do
    # A background job of a script ignores SIGINT unless told otherwise; at a terminal it
    # would take it.
    env --default-signal=INT "$program" --cycles 2000000000 --any-count --verify >/dev/null 2>"$work/signal.err" &
    pid=$!
    gpsim=
    for _ in $(seq 100); do
        gpsim=$(pgrep -P "$pid" -x gpsim)
        [ -n "$gpsim" ] && [ -n "$(find "$work/tmp" -mindepth 1)" ] && break
        sleep 0.05
    done
    [ -n "$gpsim" ] || fail "SIG$signal: gpsim did not start"
    sleep 0.2
    kill -s "$signal" "$pid"
    wait "$pid"
    status=$?
    expected=$((128 + $(kill -l "$signal")))
    [ $status -eq $expected ] || fail "SIG$signal: exit status $status, not $expected"
    [ -n "$gpsim" ] && kill -0 "$gpsim" 2>/dev/null && fail "SIG$signal: gpsim $gpsim still runs"
    left=$(find "$work/tmp" -mindepth 1)
    [ -z "$left" ] || fail "SIG$signal: left $left"
    [ -s "$work/signal.err" ] && fail "SIG$signal: $(cat "$work/signal.err")"
done

if [ $failures -gt 0 ]; then
    exit 1
fi
echo "--verify from the command line: verdict, missing tools, terminal progress, signals"
