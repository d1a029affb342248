#!/usr/bin/env bash
# The Debian packages of the purposes named (see scripts/packages.txt), one a line.
#   scripts/packages.sh cli window
set -euo pipefail

list="$(dirname "${BASH_SOURCE[0]}")/packages.txt"
if [ $# -eq 0 ]; then
    echo "usage: scripts/packages.sh PURPOSE..." >&2
    exit 2
fi
for purpose in "$@"; do
    if ! grep -qx "\[$purpose\]" "$list"; then
        echo "packages.sh: no purpose [$purpose] in $list" >&2
        exit 2
    fi
done
awk -v wanted=" $* " '
    /^[[:space:]]*(#|$)/ { next }
    /^\[.*\]$/ { purpose = substr($0, 2, length($0) - 2); next }
    index(wanted, " " purpose " ") { print $1 }
' "$list"
