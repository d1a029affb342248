#!/bin/sh
# Starts the window under a virtual X server, has it write the 2000-cycle listing and saves a
# picture of the window to docs/screenshot.png.
# Usage: scripts/screenshot.sh [--wm openbox] [build directory, default build]
#                              [output, default docs/screenshot.png]
# With --wm the window manager frames the window, and the picture takes the frame in.
set -eu

manager=
if [ "${1:-}" = "--wm" ]; then
    manager=${2:?"screenshot: --wm needs a window manager"}
    shift 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
out=${2:-"$root/docs/screenshot.png"}
program="$build/app/tardimancer"

for tool in Xvfb xdotool import $manager; do
    command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "screenshot: build $program first" >&2; exit 1; }

. "$root/tests/app/xvfb_session.sh"
xvfb_start
[ -n "$manager" ] && xvfb_window_manager "$manager"
xvfb_program "$program"
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 0.5
# The focus starts in the cycle field; Alt+G generates. Keys go through the XTEST extension,
# as a keyboard's would, so that the modifier counts.
xdotool type --delay 50 2000
xdotool key alt+g
sleep 1
mkdir -p "$(dirname "$out")"
if [ -n "$manager" ]; then
    import -frame -window "$window" "$out"
else
    import -window "$window" "$out"
fi
echo "screenshot: wrote $out"
