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

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Let the server pick a free display and say which.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY

LC_ALL=C QT_QPA_PLATFORM=xcb "$program" &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1)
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
