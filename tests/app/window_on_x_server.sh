#!/bin/sh
# The window as an X server holds it: its name in the title bar (no display name appended),
# its place and its outer size. Skips (exit 77) where Xvfb or xdotool is not installed.
set -eu

program=$1
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY

QT_QPA_PLATFORM=xcb "$program" 2>"$work/app.log" &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1) || true
[ -n "$window" ] || { echo "FAIL: no window appeared"; cat "$work/app.log"; exit 1; }
sleep 0.3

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
