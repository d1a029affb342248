#!/usr/bin/env bash
# validate.sh SOURCE_DIR BUILD_DIR: the desktop entry, the AppStream data and the manual pages
# pass their own tools with nothing to say, and every icon is the 32 x 32 picture with each
# pixel a whole square block.
set -uo pipefail
source_dir=$1 build_dir=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# Runs a checker; any output at all counts against the file, as does a failed status.
quiet() {
    local output
    output=$("$@" 2>&1) || fail "$* exited with $?"
    [ -z "$output" ] || fail "$*: $output"
}

quiet desktop-file-validate "$source_dir/packaging/tardimancer.desktop"
output=$(appstreamcli validate --no-net --pedantic \
    "$build_dir"/packaging/*.metainfo.xml 2>&1) ||
    fail "appstreamcli validate: $output"
# The developer is named in <developer>, AppStream 1.0's form; 0.16 (Debian 12) reads it but
# does not know the tag yet, and says so. Nothing else may be said on either.
if [[ "$(appstreamcli --version)" =~ version:\ 0\. ]]; then
    output=$(grep -vE '^I: [^ ]+: unknown-tag developer$' <<<"$output")
fi
grep -qE '^[EWIP]:' <<<"$output" && fail "appstreamcli validate: $output"
for page in tardimancer.1 tardimancer-cli.1; do
    output=$(MANWIDTH=80 man --warnings -l "$build_dir/packaging/$page" 2>&1 >/dev/null) ||
        fail "man -l $page exited with $?"
    [ -z "$output" ] || fail "man -l $page: $output"
done
for size in 32 48 64 128 256; do
    python3 "$here/icon_blocks.py" "$source_dir/app/tardimancer.xpm" \
        "$build_dir/packaging/icons/${size}x${size}/tardimancer.png" $size || fail "icon $size"
done
[ $failures -eq 0 ]
