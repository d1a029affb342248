# Sourced: starts a virtual X server on a free display and the program on it.
#   xvfb_start             sets DISPLAY; everything ends when the calling script exits
#   xvfb_program PROGRAM   starts it and sets `window` to the id of its visible window
work=$(mktemp -d)
xvfb_pid=
app_pid=
xvfb_cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap xvfb_cleanup EXIT INT TERM

xvfb_start() {
    # The server picks a free display and says which.
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
}

xvfb_program() {
    LC_ALL=C QT_QPA_PLATFORM=xcb "$1" 2>"$work/app.log" &
    app_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1) || true
    [ -n "$window" ] || { echo "no window appeared" >&2; cat "$work/app.log" >&2; exit 1; }
    sleep 0.3
}
