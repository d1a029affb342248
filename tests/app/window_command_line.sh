#!/bin/sh
# The window's own options, with no display at all: they print and end without opening one.
# Usage: window_command_line.sh PROGRAM VERSION
set -u

program=$1
version=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0

# run EXPECTED_EXIT ARGUMENTS...: runs the program, keeps its output in $out and $err.
run() {
    expected=$1
    shift
    timeout 10 "$program" "$@" >"$out" 2>"$err"
    got=$?
    if [ "$got" -ne "$expected" ]; then
        echo "FAIL: $* exits $got, expected $expected"
        cat "$err"
        status=1
    fi
}
# same FILE TEXT: the file holds exactly TEXT and a line end.
same() {
    if [ "$(cat "$1")" != "$2" ] || [ "$(wc -l <"$1")" -ne 1 ]; then
        echo "FAIL: '$(cat "$1")', expected '$2'"
        status=1
    fi
}
empty() {
    [ -s "$1" ] && { echo "FAIL: unexpected output: $(cat "$1")"; status=1; }
    return 0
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

run 2 --frob
same "$err" "tardimancer: Unknown option 'frob'. (see --help)"
empty "$out"
run 2 listing.inc
same "$err" "tardimancer: unexpected argument 'listing.inc' (see --help)"
empty "$out"
run 2 -platform
[ "$(wc -l <"$err")" -eq 1 ] || { echo "FAIL: -platform without a value: $(cat "$err")"; status=1; }

[ $status -eq 0 ] && echo "ok: --version, --help and bad options without a display"
exit $status
