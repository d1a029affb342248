#!/bin/bash
# The size of a file of 20 delays from 13 to 129,167 cycles (a geometric series), with and
# without --compact, measured from the hex gpasm writes, on a part of each family:
#   bench/compact_size.sh build/cli/tardimancer-cli
# Words: the file's program words; "+ calls" adds one call word for each delay, as the
# program that uses them spends. The engine is the file of one short delay less that delay.
set -euo pipefail
cli=${1:?usage: compact_size.sh TARDIMANCER_CLI}
counts=(13 21 34 56 90 147 238 386 627 1017 1651 2680 4350 7061 11462 18605 30200 49022 79574
        129167)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Program words of the hex below the configuration: data bytes / 2 of every data record whose
# address lies under `limit` bytes.
words_of() {
    local bytes=0 base=0 line n a t
    while read -r line; do
        line=${line%$'\r'}
        n=$((16#${line:1:2})); a=$((16#${line:3:4})); t=${line:7:2}
        [ "$t" = 04 ] && base=$((16#${line:9:4} * 65536))
        [ "$t" = 00 ] && [ $((base + a)) -lt "$2" ] && bytes=$((bytes + n))
    done < "$1"
    echo $((bytes / 2))
}

measure() {  # part limit_bytes cli-args...
    local part=$1 limit=$2
    shift 2
    "$cli" --include --part "$part" "$@" > "$work/delay.inc"
    printf '\tlist p=%s\n#include <p%s.inc>\n\torg 0\n\tinclude "delay.inc"\n\tend\n' \
        "$part" "$part" > "$work/t.asm"
    (cd "$work" && gpasm -q t.asm -o t.hex)
    words_of "$work/t.hex" "$limit"
}

delays=()
for i in "${!counts[@]}"; do
    delays+=(--delay "T$i=${counts[$i]}cycles")
done
printf '%-10s %9s %9s %9s %9s %7s %s\n' part plain compact "+ calls" engine "/delay" \
    "of 10F200 flash (256)"
for part in 10f200 12f509 16f877a 16f1823 18f452; do
    limit=$((0x1000))
    [ "$part" = 18f452 ] && limit=$((0x200000))
    plain=$(measure "$part" "$limit" "${delays[@]}")
    compact=$(measure "$part" "$limit" --compact "${delays[@]}")
    one=$(measure "$part" "$limit" --compact --delay T=100cycles)
    engine=$((one - 2))
    with_calls=$((compact + ${#counts[@]}))
    per_delay=$(awk -v c="$compact" -v e="$engine" -v n="${#counts[@]}" \
                    'BEGIN { printf "%.2f", (c - e) / n }')
    share=$(awk -v w="$with_calls" 'BEGIN { printf "%.1f %%", 100 * w / 256 }')
    printf '%-10s %9s %9s %9s %9s %7s %s\n' "$part" "$plain" "$compact" "$with_calls" \
        "$engine" "$per_delay" "$share"
done
# The reach: counts of a compact file with and without --any-count.
for extra in "" "--any-count"; do
    for count in 327950 83000000 2147483647; do
        if "$cli" --include --compact $extra --delay "T=${count}cycles" > /dev/null 2>&1; then
            echo "${extra:-without --any-count}: $count cycles written"
        else
            echo "${extra:-without --any-count}: $count cycles refused"
        fi
    done
done
