#!/usr/bin/env bash
# install_tree.sh BUILD_DIR EXPECTED: `cmake --install` under /usr puts exactly the files of
# EXPECTED on the system (no test, no benchmark, nothing missing), none of them
# world-writable and the programs executable.
set -uo pipefail
build_dir=$1 expected=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build_dir" --prefix /usr >/dev/null || exit 1
installed=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
if ! diff -u <(grep -v '^#' "$expected" | sort) <(echo "$installed"); then
    echo "FAIL: the installed files differ from $expected (- expected, + installed)"
    exit 1
fi
for program in usr/bin/tardimancer usr/bin/tardimancer-cli; do
    [ -x "$root/$program" ] || { echo "FAIL: $program is not executable"; exit 1; }
done
if [ -n "$(find "$root" -perm -o+w ! -type l)" ]; then
    echo "FAIL: world-writable files installed"
    exit 1
fi
