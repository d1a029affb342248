#!/bin/sh
# Starts the window under a virtual X server, has it write the 2000-cycle listing and saves a
# picture of the window to docs/screenshot.png.
# Usage: scripts/screenshot.sh [build directory, default build] [output, default docs/screenshot.png]
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
out=${2:-"$root/docs/screenshot.png"}
program="$build/app/tardimancer"

for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "screenshot: build $program first" >&2; exit 1; }

. "$root/tests/app/xvfb_session.sh"
xvfb_start
xvfb_program "$program"
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 0.5
# The focus starts in the cycle field; Alt+G generates. Keys go through the XTEST extension,
# as a keyboard's would, so that the modifier counts.
xdotool type --delay 50 2000
xdotool key alt+g
sleep 1
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "screenshot: wrote $out"
