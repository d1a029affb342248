#!/usr/bin/env bash
# hardened.sh COMPILE_COMMANDS PROGRAM...: the build and its programs carry Debian's hardening,
# as `hardening-check` looks for it: each program a position-independent executable with
# read-only relocations bound at start-up (full RELRO) and the stack protector, and every
# source of the build compiled with FORTIFY_SOURCE. The binary alone cannot show FORTIFY where
# the compiler proved every size safe: the window's memcpy calls come from std::string, which
# glibc has no checked form for, and hardening-check reports "no" for it.
set -uo pipefail
commands=$1
shift
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
unfortified=$(python3 - "$commands" <<'PYTHON'
import json, sys
for entry in json.load(open(sys.argv[1])):
    command = entry.get("command", " ".join(entry.get("arguments", [])))
    if "-D_FORTIFY_SOURCE=" not in command or "-fstack-protector-strong" not in command:
        print(entry["file"])
PYTHON
)
[ -z "$unfortified" ] || fail "compiled without FORTIFY_SOURCE or the stack protector: $unfortified"
for program in "$@"; do
    # Read whole before grep -q, which stops at the first match (pipefail would count the
    # writer's broken pipe).
    header=$(readelf --file-header "$program")
    segments=$(readelf --wide --program-headers "$program")
    dynamic=$(readelf --wide --dynamic "$program")
    symbols=$(readelf --wide --dyn-syms "$program")
    grep -q 'Type: *DYN' <<<"$header" && grep -qE 'FLAGS_1.*\bPIE\b' <<<"$dynamic" ||
        fail "$program: not a position-independent executable"
    grep -q GNU_RELRO <<<"$segments" || fail "$program: no RELRO segment"
    grep -qE '\(FLAGS\).*\bBIND_NOW\b|FLAGS_1.*\bNOW\b' <<<"$dynamic" ||
        fail "$program: relocations not bound at start-up (no full RELRO)"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program: no stack protector"
done
[ $failures -eq 0 ] && echo "ok: hardened: $*"
[ $failures -eq 0 ]
