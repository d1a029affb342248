#!/usr/bin/env bash
# install_tree.sh BUILD_DIR COMPONENT EXPECTED: `cmake --install` of one component under /usr,
# under a umask that lets the group write, puts exactly the files of EXPECTED on the system
# (no test, no benchmark, nothing missing), every folder rwxr-xr-x, every file rw-r--r-- and
# the programs rwxr-xr-x.
set -uo pipefail
build_dir=$1 component=$2 expected=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
umask 002
DESTDIR=$root cmake --install "$build_dir" --prefix /usr --component "$component" >/dev/null ||
    exit 1
installed=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
if ! diff -u <(grep -v '^#' "$expected" | sort) <(echo "$installed"); then
    echo "FAIL: the installed files differ from $expected (- expected, + installed)"
    exit 1
fi
modes=$(cd "$root" && find usr \( -type d ! -perm 755 \) -o \
    \( -type f -path 'usr/bin/*' ! -perm 755 \) -o \( -type f ! -path 'usr/bin/*' ! -perm 644 \))
if [ -n "$modes" ]; then
    echo "FAIL: modes that follow the umask:"
    (cd "$root" && stat -c '%A %n' $modes)
    exit 1
fi
