#!/usr/bin/env bash
# hardened.sh PROGRAM...: each program carries Debian's hardening, as `hardening-check` would
# find it: a position-independent executable, read-only relocations bound at start-up (full
# RELRO), the stack protector and FORTIFY_SOURCE's checked libc calls.
set -uo pipefail
failures=0
for program in "$@"; do
    fail() {
        echo "FAIL: $program: $*"
        failures=$((failures + 1))
    }
    dynamic=$(readelf --wide --dynamic "$program")
    symbols=$(readelf --wide --dyn-syms "$program")
    grep -q 'Type: *DYN' <(readelf --file-header "$program") &&
        grep -qE 'FLAGS_1.*\bPIE\b' <<<"$dynamic" || fail "not a position-independent executable"
    readelf --wide --program-headers "$program" | grep -q GNU_RELRO || fail "no RELRO segment"
    grep -qE '\(FLAGS\).*\bBIND_NOW\b|FLAGS_1.*\bNOW\b' <<<"$dynamic" ||
        fail "relocations not bound at start-up (no full RELRO)"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
    grep -qE '__[a-z_]+_chk(@|$)' <<<"$symbols" || fail "no FORTIFY_SOURCE checked calls"
done
[ $failures -eq 0 ] && echo "ok: hardened: $*"
[ $failures -eq 0 ]
