#!/bin/sh
# The window as an X server holds it: its name in the title bar (no display name appended),
# its icon's label, its place and its outer size, and a paste from a clipboard nobody owns.
# With a window manager (openbox) also what only a real session shows: the frame, a minimised
# window's label, text pasted with its line end, Enter on a focused button, and the message
# box's frame.
# Usage: window_on_x_server.sh PROGRAM X_PROBE [openbox]
# Skips (exit 77) where Xvfb, xdotool or the window manager is not installed.
set -eu

program=$1
probe=$2
manager=${3:-}
for tool in Xvfb xdotool $manager; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

. "$(dirname "$0")/xvfb_session.sh"
xvfb_start
[ -n "$manager" ] && xvfb_window_manager "$manager"
xvfb_program "$program"

status=0
# check WHAT GOT EXPECTED
check() {
    if [ "$2" = "$3" ]; then
        echo "ok: $1 '$2'"
    else
        echo "FAIL: $1 '$2', expected '$3'"
        status=1
    fi
}
# prints EXPECTED COMMAND...: the command writes EXPECTED.
prints() {
    prints_expected=$1
    shift
    [ "$("$@" 2>/dev/null)" = "$prints_expected" ]
}
# check_soon WHAT EXPECTED COMMAND...: what the command writes becomes EXPECTED within 5 s
# (the X server, the window manager or the window may still be on their way).
check_soon() {
    check_soon_what=$1
    check_soon_expected=$2
    shift 2
    xvfb_wait 5 prints "$check_soon_expected" "$@" || true
    check "$check_soon_what" "$("$@" 2>/dev/null)" "$check_soon_expected"
}

check_soon "window name" "VAKO ver SP_1 " xdotool getwindowname "$window"
check_soon "icon name" "Tardimancer" "$probe" text "$window" WM_ICON_NAME
# The outer frame; without a window manager there is none, and it is the window itself.
check_soon "outer place and size" "62,69 586x462" "$probe" frame "$window"

copied() {
    QT_QPA_PLATFORM=xcb "$probe" clipboard-get 2>/dev/null | tr '\r\n' '^|'
}
copied_is() {
    case "$(copied)" in $1) return 0 ;; esac
    return 1
}
# copied_matches PATTERN: what the window copied matches the shell PATTERN, within 5 s (the
# window may still be busy with the keys before the copy).
copied_matches() {
    xvfb_wait 5 copied_is "$1"
}
keys() {
    xdotool key --delay 60 "$@"
}
banner_head='; TARDIMANCER|; ===========|; Este programa genera el asembler para hacer un'

if [ -z "$manager" ]; then
    # A fresh session: nobody owns the clipboard or the selection. A paste from them (Ctrl+V
    # in the cycle field and in the memo, a middle click in the memo) brings nothing, and the
    # window and the memo's text stay.
    keys ctrl+v
    xdotool mousemove --window "$window" 300 300 click 1
    keys ctrl+v
    xdotool click 2
    sleep 0.5
    if xvfb_program_ended; then
        wait "$app_pid" || echo "FAIL: pasting nothing ended the window with status $?"
        app_pid=
        exit 1
    fi
    keys ctrl+a ctrl+c
    copied_matches "$banner_head*" || true
    check "memo after pasting from no owner" "$(copied | cut -c1-${#banner_head})" "$banner_head"
    xvfb_close "$probe"
    check "exit status once closed" "$closed" "0"
    exit $status
fi

clip_pid=
# The keys reach the window in the order they are sent, so nothing waits between them; only
# what happens outside the window's queue of events waits for its condition: another program's
# clipboard, the window's copy read by another program, the box's window.
# clipboard TEXT: another program offers TEXT (printf escapes) on the clipboard.
clipboard() {
    [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null
    rm -f "$work/clip.out"
    printf "$1" | QT_QPA_PLATFORM=xcb "$probe" clipboard-set >"$work/clip.out" 2>/dev/null &
    clip_pid=$!
    xvfb_wait 5 grep -q ready "$work/clip.out" || { echo "FAIL: no clipboard"; status=1; }
}
# paste: Ctrl+V, and the window has the clipboard's text before the clipboard changes.
paste() {
    xdotool key ctrl+v
    xvfb_wait 5 grep -q served "$work/clip.out" || { echo "FAIL: nothing pasted"; status=1; }
}
active_is() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}
active_is_not() {
    ! active_is "$1"
}
trap '[ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null; xvfb_cleanup' EXIT INT TERM

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
# Drags with the mouse copy: the banner's "TARDIMANCER" (a double click on its first line
# selects the word) dropped on the delay field, which takes its first 10 letters, and in the
# memo; the memo keeps its text. Then the field is emptied and the focus goes back to the
# cycle field.
drag() {
    xdotool mousemove --window "$window" "$1" "$2" click --repeat 2 --delay 80 1
    # Longer than the double click interval, or the press would be a third click.
    sleep 0.8
    xdotool mousedown 1
    sleep 0.2
    # Past the drag distance first, so that the drag starts where it was pressed.
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove --window "$window" $(($1 + ($3 - $1) * step / 10)) \
            $(($2 + ($4 - $2) * step / 10))
        sleep 0.15
    done
    sleep 0.3
    xdotool mouseup 1
    sleep 0.5
}
drag 60 146 480 44
xdotool click 1
keys ctrl+a ctrl+c
copied_matches "TARDIMANCE" || true
check "delay field after the drag" "$(copied)" "TARDIMANCE"
keys BackSpace
xdotool mousemove --window "$window" 300 300 click 1
keys ctrl+a ctrl+c
copied_matches "$banner_head*" || true
check "memo after the drag" "$(copied | cut -c1-${#banner_head})" "$banner_head"
# Dropped in the memo itself, past the end of its fourth line, the word is copied there too.
drag 60 146 300 191
xdotool mousemove --window "$window" 300 300 click 1
keys ctrl+a ctrl+c
copied_matches "*|; numero de ciclos.TARDIMANCER|*" || true
check "memo's lines 1 and 4 after a drag in the memo" \
    "$(copied | cut -d'|' -f1,4)" "; TARDIMANCER|; numero de ciclos.TARDIMANCER"
keys shift+Tab
# The focus starts in the cycle field. A count and a frequency copied with their line ends,
# then Enter on the focused generate button (Tab order: cycles, memo, generate, frequency).
clipboard '2000\r\n'
paste
keys Tab Tab Tab
clipboard '3.58\n'
paste
keys shift+Tab Return
keys shift+Tab ctrl+a ctrl+c
if copied_matches '*|; Descripcion: Delay 2000 ciclos|*'; then
    echo "ok: pasted count, Enter on the button: the listing"
else
    echo "FAIL: memo after pasting and Enter: $(copied | cut -c1-200)"; status=1
fi
keys Tab Tab Tab ctrl+c
copied_matches "1.11731844" || true
check "period of the pasted frequency" "$(copied)" "1.11731844"
# Keypad Enter on the cycle button: an empty delay gives 0 cycles.
keys Tab Tab KP_Enter shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a ctrl+c
copied_matches "0" || true
check "cycle field after keypad Enter on the cycle button" "$(copied)" "0"

# The parameter error box: wide enough for its caption, a dialog without maximising.
keys alt+g
xvfb_wait 5 active_is_not "$window" || true
box=$(xdotool getactivewindow)
check "box caption" "$(xdotool getwindowname "$box")" "Tardimancer"
box_width=$("$probe" frame "$box" | sed 's/.* \([0-9]*\)x.*/\1/')
if [ "$box_width" -ge 180 ]; then echo "ok: box $box_width wide"; else echo "FAIL: box $box_width wide"; status=1; fi
check "box type" "$("$probe" atoms "$box" _NET_WM_WINDOW_TYPE | head -n 1)" "_NET_WM_WINDOW_TYPE_DIALOG"
if "$probe" atoms "$box" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE; then
    echo "FAIL: the box can be maximised"; status=1
else
    echo "ok: the box cannot be maximised"
fi
keys Return
xvfb_wait 5 active_is "$window" || { echo "FAIL: the box did not close"; status=1; }

# Minimised, the window manager labels it with the icon name.
xdotool windowminimize --sync "$window"
check_soon "minimised window's label" "Tardimancer" "$probe" text "$window" _NET_WM_VISIBLE_ICON_NAME
xvfb_close "$probe"
check "exit status once closed" "$closed" "0"
exit $status
