# Sourced: starts a virtual X server on a free display and the program on it.
#   xvfb_start             sets DISPLAY; everything ends when the calling script exits
#   xvfb_window_manager openbox
#                          starts that window manager and waits until it manages windows
#   xvfb_program PROGRAM   starts it and sets `window` to the id of its visible window
#   xvfb_wait SECONDS COMMAND...
#                          runs COMMAND until it succeeds; fails once SECONDS have passed
#   xvfb_close PROBE       closes that window as a window manager does and sets `closed`
#                          to the program's exit status ("timeout" if it runs on for 10 s)
work=$(mktemp -d)
xvfb_pid=
wm_pid=
app_pid=
xvfb_cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap xvfb_cleanup EXIT INT TERM

xvfb_wait() {
    xvfb_tries=$(($1 * 10))
    shift
    while ! "$@"; do
        xvfb_tries=$((xvfb_tries - 1))
        [ "$xvfb_tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

xvfb_start() {
    # The server picks a free display and says which.
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    xvfb_wait 10 test -s "$work/display" ||
        { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
}

xvfb_window_manager() {
    case "$1" in
        # Its own settings, not the user's: no session manager, the stock theme. It runs the
        # startup command once it manages the screen.
        openbox) openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml \
                     --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 & ;;
        *) echo "unknown window manager $1" >&2; exit 1 ;;
    esac
    wm_pid=$!
    xvfb_wait 10 test -e "$work/wm-ready" ||
        { echo "$1 did not start" >&2; cat "$work/wm.log" >&2; exit 1; }
}

xvfb_program() {
    LC_ALL=C QT_QPA_PLATFORM=xcb "$1" 2>"$work/app.log" &
    app_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1) || true
    [ -n "$window" ] || { echo "no window appeared" >&2; cat "$work/app.log" >&2; exit 1; }
}

xvfb_program_ended() {
    ! kill -0 "$app_pid" 2>/dev/null
}
xvfb_close() {
    closed=timeout
    "$1" close "$window" || return 1
    xvfb_wait 10 xvfb_program_ended || return 0
    closed=0
    wait "$app_pid" || closed=$?
    app_pid=
}
