#!/usr/bin/env bash
# options_documented.sh PROGRAM MANPAGE [COMPLETION]
# Every option that `PROGRAM --help` names must have its own entry in the manual page, and,
# given a completion script, be offered by it; every value the completion offers for an
# option that --help names must be one the program takes.
set -uo pipefail
program=$1 manpage=$2 completion=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# No display: --help must print and end without one (a window that opened would hang here).
help=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 5 "$program" --help 2>&1)
status=$?
[ $status -eq 0 ] || fail "$program --help exited with $status"
# It reads in a terminal of 80 columns.
while IFS= read -r line; do
    [ ${#line} -le 80 ] || fail "a line of --help is ${#line} columns: $line"
done <<<"$help"
mapfile -t options < <(grep -oE '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' <<<"$help" |
    sed -E 's/^[^-]*//' | sort -u)
[ ${#options[@]} -gt 1 ] || fail "no options found in the output of $program --help"

# The rendered page in plain ASCII, wide enough that no entry's tag wraps.
page=$(LC_ALL=C MANWIDTH=200 man -l "$manpage" 2>/dev/null | col -b)
for option in "${options[@]}"; do
    grep -qE "^ +([-[:alnum:]]+, )*${option}([ ,=[]|$)" <<<"$page" ||
        fail "$option has no entry in $(basename "$manpage")"
done

if [ -n "$completion" ]; then
    offered=$(bash "$here/complete.sh" "$completion" "$(basename "$program") -")
    for option in "${options[@]}"; do
        grep -qxF -- "$option" <<<"$offered" || fail "the completion does not offer $option"
    done

    # option, a command line around its value (VALUE marks the place), and the line to
    # complete: each value offered must run to exit status 0. The numbers before the units
    # give counts from 1 to 10^9 whatever the unit.
    values=(
        "--print|--mhz 4 --ms 1 --print VALUE|--print "
        "--family|--cycles 2000 --family VALUE|--family "
        "--round|--clock 4MHz --delay 1ms --round VALUE|--round "
        "--declare|--include --cycles 2000 --declare VALUE|--declare "
        "--lang|--include --cycles 2000 --lang VALUE|--lang "
        "--clock|--clock VALUE --delay 1s --print cycles|--clock 4"
        "--delay|--clock 4MHz --delay VALUE --print cycles|--delay 1000"
    )
    for row in "${values[@]}"; do
        IFS='|' read -r option command line <<<"$row"
        printf '%s\n' "${options[@]}" | grep -qxF -- "$option" || continue
        mapfile -t words < <(bash "$here/complete.sh" "$completion" "tardimancer-cli $line")
        [ ${#words[@]} -gt 0 ] || fail "the completion offers no value after '$line'"
        for word in "${words[@]}"; do
            # shellcheck disable=SC2086  # the command line is split into its words on purpose
            SOURCE_DATE_EPOCH=0 "$program" ${command/VALUE/$word} >/dev/null 2>&1 ||
                fail "the completion offers $option $word, which $(basename "$program") refuses"
        done
    done
fi

if [ $failures -gt 0 ]; then
    exit 1
fi
echo "${#options[@]} options documented: ${options[*]}"
