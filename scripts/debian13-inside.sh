#!/usr/bin/env bash
# Run by scripts/debian13.sh inside its Debian 13 chroot, the sources at /src (read-only):
# the hardened build with warnings as errors in /build/trixie, every ctest but the two longest, and --verify of a
# delay of each family.
#   debian13-inside.sh JOBS
set -euo pipefail

jobs=$1
cd /src
# shellcheck source=scripts/build-steps.sh
source scripts/build-steps.sh

echo "== Debian 13: $(. /etc/os-release && echo "$PRETTY_NAME"), $(g++ --version | head -n 1)," \
    "$(gpasm --version 2>&1), $(gpsim --version 2>&1 | head -n 1)"
hardened_options
export CCACHE_DIR=/ccache CCACHE_MAXSIZE=3G
# The build folder is made anew each run; ccache keeps what did not change.
rm -rf /build/trixie
time build /build/trixie -DTARDIMANCER_WERROR=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    "${hardened[@]}" >/build/trixie-build.log 2>&1 ||
    { tail -n 80 /build/trixie-build.log; exit 1; }
# Every ctest but the two 2147483647-cycle runs (proof_long), which take both cores of a small
# machine for their 40 s each in gpsim: the main stage runs them, and what gputils 1.5 and
# gpsim 0.32 change (the list file, the printing) every other proof holds here.
time run_tests /build/trixie -LE proof_long
# --verify as a user runs it: one delay of each family proved on that family's part.
for family in midrange enhanced baseline pic18; do
    /build/trixie/cli/tardimancer-cli --cycles 1000 --family "$family" --include --verify \
        >/dev/null
done
