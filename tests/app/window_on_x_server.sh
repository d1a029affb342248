#!/bin/sh
# The window as an X server holds it: its name in the title bar (no display name appended),
# its place and its outer size. Skips (exit 77) where Xvfb or xdotool is not installed.
set -eu

program=$1
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

. "$(dirname "$0")/xvfb_session.sh"
xvfb_start
xvfb_program "$program"

status=0
name=$(xdotool getwindowname "$window")
if [ "$name" = "VAKO ver SP_1 " ]; then
    echo "ok: window name '$name'"
else
    echo "FAIL: window name '$name', expected 'VAKO ver SP_1 '"
    status=1
fi
# Without a window manager there is no frame: the outer size is the window's own.
geometry=$(xdotool getwindowgeometry "$window" | tr -s ' ' | tr '\n' ' ')
case "$geometry" in
    *"Position: 62,69 "*"Geometry: 586x462"*) echo "ok: $geometry" ;;
    *) echo "FAIL: $geometry, expected position 62,69 and size 586x462"; status=1 ;;
esac
exit $status
