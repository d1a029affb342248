#!/usr/bin/env bash
# The project built and tested on Debian 13 (trixie: GCC 14, Qt 6.8, gputils 1.5.2, gpsim 0.32),
# in a chroot beside the Debian 12 the machine runs: the hardened build with warnings as errors,
# every ctest but the two 2147483647-cycle runs (the proofs and --verify on that gputils and
# gpsim, the window offscreen on that Qt), and --verify of a delay of each family.
#
#   scripts/debian13.sh test    make or refresh the chroot, build and test in it
#   scripts/debian13.sh shell   a shell in the chroot (the sources at /src, read-only)
#   scripts/debian13.sh run CMD...  CMD in the chroot
#   scripts/debian13.sh prepare make or refresh the chroot only
#
# The chroot lives outside the sources, in TARDIMANCER_TRIXIE (default
# /var/cache/tardimancer-trixie): root/ is the Debian 13 system, made once per machine by
# debootstrap from the mirror the machine's own apt uses, ccache/ the compiler cache that makes
# a second run on the same machine quick, build/ the last run's build. Remove the folder to
# start afresh. It needs root (debootstrap, chroot, a mount namespace; it asks sudo when run
# by another user) and the host packages debootstrap and util-linux.
#
# Each command inside runs in a private mount namespace and pid namespace (unshare) with its own
# /proc and a /dev of its own: a tmpfs with the few device nodes a build needs and a private
# devpts instance. The host's /dev is never mounted into the chroot, so nothing a package's
# maintainer script does there reaches the host.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    exec sudo TARDIMANCER_TRIXIE="${TARDIMANCER_TRIXIE:-}" bash "$0" "$@"
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${TARDIMANCER_TRIXIE:-/var/cache/tardimancer-trixie}
system=$cache/root
jobs=$(nproc 2>/dev/null || echo 2)
# One run at a time uses a chroot: the next waits for it.
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9

# The first deb URI of the host's apt sources: the mirror this machine is known to reach.
host_mirror() {
    local uri
    uri=$(grep -hE '^\s*URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null |
        awk '{print $2}' | grep -v security | head -n 1 || true)
    if [ -z "$uri" ]; then
        uri=$(grep -hE '^\s*deb\s' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
            awk '{print $2}' | grep -v security | head -n 1 || true)
    fi
    echo "${uri:-http://deb.debian.org/debian}"
}

# inside CMD...: CMD run in the chroot, in a namespace of its own (see the top of this file),
# with the sources at /src (read-only), the compiler cache at /ccache and the build at /build.
inside() {
    unshare --mount --pid --fork --propagation private -- /bin/bash -c '
        set -eu
        system=$1 src=$2 cache=$3
        shift 3
        mount -t proc -o nosuid,nodev,noexec proc "$system/proc"
        mount -t tmpfs -o nosuid,noexec,mode=0755,size=1m dev "$system/dev"
        for node in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
            IFS=: read -r name major minor <<<"$node"
            mknod -m 0666 "$system/dev/$name" c "$major" "$minor"
        done
        mkdir "$system/dev/pts" "$system/dev/shm"
        mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,nosuid,noexec devpts "$system/dev/pts"
        ln -s pts/ptmx "$system/dev/ptmx"
        mount -t tmpfs -o nosuid,nodev,mode=1777 shm "$system/dev/shm"
        ln -s /proc/self/fd "$system/dev/fd"
        ln -s /proc/self/fd/0 "$system/dev/stdin"
        ln -s /proc/self/fd/1 "$system/dev/stdout"
        ln -s /proc/self/fd/2 "$system/dev/stderr"
        mount -t tmpfs -o nosuid,nodev,mode=1777 tmp "$system/tmp"
        mkdir -p "$system/src" "$system/ccache" "$system/build" "$cache/ccache" "$cache/build"
        mount --bind "$src" "$system/src"
        mount -o remount,bind,ro "$system/src"
        mount --bind "$cache/ccache" "$system/ccache"
        mount --bind "$cache/build" "$system/build"
        cp /etc/resolv.conf "$system/etc/resolv.conf"
        exec chroot "$system" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
            LANG=C.UTF-8 TERM=dumb CCACHE_DIR=/ccache "$@"
    ' inside "$system" "$root" "$cache" "$@"
}

# The Debian packages the chroot needs: those of packages.txt for building the command line
# and the window and for their tests, as on the host.
chroot_packages() {
    bash "$root/scripts/packages.sh" cli window verify tests
    echo ccache
}

# prepare: the chroot made if it is not there, and brought up to the package list.
prepare() {
    if [ ! -x "$system/usr/bin/apt-get" ]; then
        local mirror
        mirror=$(host_mirror)
        echo "debian13: making the Debian 13 chroot in $system from $mirror"
        rm -rf "$system.new"
        mkdir -p "$cache"
        debootstrap --variant=minbase trixie "$system.new" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
            { tail -n 20 "$cache/debootstrap.log"; return 1; }
        # Maintainer scripts may not start services in the chroot.
        printf '#!/bin/sh\nexit 101\n' >"$system.new/usr/sbin/policy-rc.d"
        chmod 0755 "$system.new/usr/sbin/policy-rc.d"
        mv "$system.new" "$system"
    fi
    local wanted stamp
    wanted=$(chroot_packages | sort -u | tr '\n' ' ')
    stamp=$system/var/lib/tardimancer-packages
    if [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
        echo "debian13: installing in the chroot: $wanted"
        # shellcheck disable=SC2086
        inside /bin/sh -c "export DEBIAN_FRONTEND=noninteractive
            apt-get update -q && apt-get install -y -q --no-install-recommends $wanted" \
            >"$cache/apt.log" 2>&1 || { tail -n 30 "$cache/apt.log"; return 1; }
        echo "$wanted" >"$stamp"
    fi
}

case "${1:-}" in
prepare)
    prepare
    ;;
shell)
    prepare
    inside /bin/bash -i
    ;;
run)
    shift
    prepare
    inside "$@"
    ;;
test)
    prepare
    inside /bin/bash /src/scripts/debian13-inside.sh "$jobs"
    # What the chroot did stayed in its namespace: the host's /dev/null is still the device.
    if [ ! -c /dev/null ]; then
        echo "debian13: the host's /dev/null is no longer a character device" >&2
        exit 1
    fi
    ;;
*)
    echo "usage: scripts/debian13.sh test|shell|run CMD...|prepare" >&2
    exit 2
    ;;
esac
