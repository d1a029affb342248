#!/bin/sh
# The window's own options, with no display at all: they print and end without opening one;
# every complaint is one line whatever the arguments hold; a failed write and a missing
# display each end with a status of their own.
# Usage: window_command_line.sh PROGRAM VERSION
set -u

program=$1
version=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0

# run_with NAME=VALUE EXPECTED_EXIT ARGUMENTS...: runs the program with that variable set
# (none when empty), keeps its output in $out and $err.
run_with() {
    setting=$1
    expected=$2
    shift 2
    timeout 10 env ${setting:+"$setting"} "$program" "$@" >"$out" 2>"$err"
    got=$?
    if [ "$got" -ne "$expected" ]; then
        printf 'FAIL: %s %s exits %s, expected %s\n' "$setting" "$*" "$got" "$expected"
        cat "$err"
        status=1
    fi
}
# run EXPECTED_EXIT ARGUMENTS...
run() {
    run_with "" "$@"
}
# same FILE TEXT: the file holds exactly TEXT and a line end.
same() {
    if [ "$(cat "$1")" != "$2" ] || [ "$(wc -l <"$1")" -ne 1 ]; then
        printf "FAIL: '%s', expected '%s'\n" "$(cat "$1")" "$2"
        status=1
    fi
}
empty() {
    [ -s "$1" ] && { echo "FAIL: unexpected output: $(cat "$1")"; status=1; }
    return 0
}
# one_line FILE PREFIX [PART]: the file is one line that starts with PREFIX (and holds PART).
one_line() {
    if [ "$(wc -l <"$1")" -ne 1 ] || [ "$(head -c ${#2} "$1")" != "$2" ] ||
        ! grep -qF -- "${3:-$2}" "$1"; then
        printf "FAIL: '%s', expected one line '%s...%s...'\n" "$(cat "$1")" "$2" "${3:-}"
        status=1
    fi
}

for option in --version -v; do
    run 0 "$option"
    same "$out" "tardimancer $version"
    empty "$err"
done
# Qt's display options are Qt's; the version still comes without a display.
run 0 -platform offscreen --version
same "$out" "tardimancer $version"

for option in --help -h; do
    run 0 "$option"
    grep -q '^Usage: tardimancer \[options\]$' "$out" || { echo "FAIL: $option: no usage line"; status=1; }
    grep -q -- '--version' "$out" || { echo "FAIL: $option does not name --version"; status=1; }
    empty "$err"
done

# The unknown option is quoted as typed, its value left out; a word Qt takes as the value of
# its own option is none.
for typed in --frob -frob --frob=1 -frob=; do
    run 2 "$typed"
    same "$err" "tardimancer: Unknown option '${typed%%=*}'. (see --help)"
    empty "$out"
done
run 2 -display -frob --frob
same "$err" "tardimancer: Unknown option '--frob'. (see --help)"
run 2 listing.inc
same "$err" "tardimancer: unexpected argument 'listing.inc' (see --help)"
empty "$out"
run 2 -platform
same "$err" "tardimancer: Missing value after '-platform'. (see --help)"
run 2 --frob --grob
same "$err" "tardimancer: Unknown option '--frob'. (see --help)"

# Arguments are quoted as tardimancer-cli quotes them: control characters and bytes that are
# not UTF-8 escaped, more than 60 characters cut to 59 and an ellipsis.
tab=$(printf '\t')
newline=$(printf '\nx')
newline=${newline%x}
escape=$(printf '\033')
byte=$(printf '\377')
long=$(printf 'x%.0s' $(seq 100))
run 2 "--fr${newline}ob"
same "$err" "tardimancer: Unknown option '--fr\\nob'. (see --help)"
run 2 "a${tab}b${byte}"
same "$err" "tardimancer: unexpected argument 'a\\tb\\xff' (see --help)"
run 2 "--${escape}[31m"
same "$err" "tardimancer: Unknown option '--\\x1b[31m'. (see --help)"
run 2 "--$long"
same "$err" "tardimancer: Unknown option '--$(printf 'x%.0s' $(seq 57))…'. (see --help)"

# Standard output that takes nothing: a full device, a closed descriptor.
timeout 10 "$program" --help >/dev/full 2>"$err"
got=$?
[ "$got" -eq 4 ] || { echo "FAIL: --help >/dev/full exits $got, expected 4"; status=1; }
same "$err" "tardimancer: cannot write to standard output: No space left on device"
timeout 10 "$program" --version >&- 2>"$err"
got=$?
[ "$got" -eq 4 ] || { echo "FAIL: --version >&- exits $got, expected 4"; status=1; }
one_line "$err" "tardimancer: cannot write to standard output"

# No display to open the window on: one line naming the problem, status 1, not Qt's abort.
run 1
one_line "$err" "tardimancer: cannot open the window: " display
empty "$out"
run_with "DISPLAY=${escape}[31m${newline}:9" 1
one_line "$err" "tardimancer: cannot open the window: " '\x1b[31m\n:9'
run_with QT_QPA_PLATFORM=bogus 1
one_line "$err" "tardimancer: cannot open the window: " bogus
run 1 -platform bogus
one_line "$err" "tardimancer: cannot open the window: " bogus

# The offscreen platform offers X11's interface without a connection: the window still opens,
# and runs until it is stopped (timeout's 124), not into a crash.
timeout 1 "$program" -platform offscreen >"$out" 2>"$err"
got=$?
[ "$got" -eq 124 ] || { echo "FAIL: the window offscreen exits $got"; cat "$err"; status=1; }

[ $status -eq 0 ] && echo "ok: --version, --help, bad options, failed writes and no display"
exit $status
