# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end scripts: a private Xvfb, and starting, checking and quitting the
# program there. TMP is a folder of its own, removed at exit; APP (the program), then SIM
# (trxsim) and RECV (a receiving X client) are killed at exit.
# Every wait is bounded generously: a loaded machine makes the scripts slower, not red.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

APP=""
SIM=""
RECV=""
XVFB=""
# Never one taken over from the environment, where TMP often names the system's /tmp.
TMP=$(mktemp -d)
chmod 755 "$TMP"
cleanup() {
    local pid
    # One that has ended already must not stop the rest of the cleanup.
    for pid in "$APP" "$SIM" "$RECV" "$XVFB"; do
        [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    done
    # The program ends on SIGTERM as on File > Quit, storing its settings into TMP first.
    if [ -n "$APP" ]; then
        for _ in $(seq 100); do kill -0 "$APP" 2>/dev/null || break; sleep 0.05; done
    fi
    if [ -n "$TMP" ]; then
        chmod -R u+w "$TMP" 2>/dev/null
        rm -rf "$TMP"
    fi
}
trap cleanup EXIT

# A display of its own: Xvfb takes the lock of a display number atomically and tells on the
# descriptor when it is ready; one that lost the number to a parallel test ends, and the next
# number is tried.
start_xvfb() {
    local n ready="$TMP/.xvfb-ready"
    for n in $(seq 140 240); do
        [ -e /tmp/.X$n-lock ] && continue
        : >"$ready"
        Xvfb ":$n" -displayfd 3 -noreset -nolisten tcp -screen 0 "${XVFB_SCREEN:-1280x1024x24}" 3>"$ready" \
            >/dev/null 2>&1 &
        XVFB=$!
        for _ in $(seq 600); do
            [ -s "$ready" ] && break
            kill -0 "$XVFB" 2>/dev/null || break
            sleep 0.05
        done
        if [ -s "$ready" ]; then
            export DISPLAY=":$n"
            return 0
        fi
        kill "$XVFB" 2>/dev/null || true
        XVFB=""
    done
    fail "Xvfb did not start"
}

# A private display and a known locale, with no language or Windows folder taken over from the
# caller's environment.
start_session() {
    start_xvfb
    export LANG=C.UTF-8 LC_ALL= LC_MESSAGES= LC_NUMERIC= LC_TIME=
    unset windir
}

# Settings whose instrument is the USB one, unplugged: start-up then connects nothing and shows
# nothing, whatever serial ports this machine has (a search over silent ones takes half a minute).
settings_without_instrument() {
    printf '[Settings]\nDeviceClass=5\n' >"$1"
    export TARVOLIN_ORB_ATTACHED=0
}

# trxsim (the path in TRXSIM) with its terminal at the given link, further arguments its own;
# returns once the terminal is there. Its output goes to $TMP/trxsim.out.
start_trxsim() {
    local link=$1
    shift
    "$TRXSIM" --link "$link" "$@" >"$TMP/trxsim.out" 2>&1 &
    SIM=$!
    for _ in $(seq 200); do [ -e "$link" ] && return 0; sleep 0.05; done
    fail "trxsim made no terminal at $link: $(cat "$TMP/trxsim.out")"
}

# key_receiver (the path in RECEIVER) writing what it is typed into the given file; returns once
# it has the focus, its window in RECEIVER_WINDOW.
start_receiver() {
    "$RECEIVER" "$1" &
    RECV=$!
    for _ in $(seq 200); do [ -s "$1.ready" ] && break; sleep 0.05; done
    [ -s "$1.ready" ] || fail "key_receiver did not start"
    RECEIVER_WINDOW=$(cat "$1.ready")
}

# Waits until no visible window is titled as the pattern says; the second argument names it.
await_closed() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "$2 stays open"
}

# Presses Return (or the key given second) on a box of the program that shows within the given
# seconds, if one does.
dismiss_box_if_any() {
    local box
    box=$(timeout "$1" xdotool search --sync --onlyvisible --name '^Korvatek Tarvolin$' |
        head -1) || return 0
    xdotool windowfocus --sync "$box" key "${2:-Return}"
    # That box goes; the next one of the same title (the search's end may bring one) stays.
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^Korvatek Tarvolin$' 2>/dev/null | grep -qx "$box" ||
            break
        sleep 0.1
    done
}

# The main window of the program started as $APP; fails when it does not come, or when a box
# (an error about missing files, for example) stands in its way.
main_window() {
    local win
    win=$(timeout 60 xdotool search --sync --name '^Korvatek Tarvolin V2\.5$' | head -1) ||
        fail "no main window titled 'Korvatek Tarvolin V2.5' ($*)"
    echo "$win"
}

# Dialogs are laid out in pixels that the toolkit scales by QT_SCALE_FACTOR.
SCALE=${QT_SCALE_FACTOR:-1}

# Sets DIALOG to the visible window titled as the pattern says once it stands at its full size,
# the given width and height as laid out (the toolkit may map a window before it); the fourth
# argument names it when it does not come. Leaves the window's geometry in X, Y, WIDTH, HEIGHT.
await_dialog() {
    local pattern=$1 width=$2 height=$3 w geometry
    DIALOG=""
    for _ in $(seq 100); do
        for w in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
            geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
            eval "$geometry"
            # A width of 0: any, for a dialog as wide as its content.
            { [ "$width" -eq 0 ] || [ "$WIDTH" -eq $((width * SCALE)) ]; } &&
                [ "$HEIGHT" -eq $((height * SCALE)) ] && DIALOG=$w
        done
        [ -n "$DIALOG" ] && return 0
        sleep 0.1
    done
    fail "$4 did not open at $width x $height"
}

# Moves the pointer to a position in DIALOG as its layout has it; further arguments are xdotool
# commands chained there (click 1).
at() {
    local x=$1 y=$2
    shift 2
    xdotool mousemove --window "$DIALOG" $((x * SCALE)) $((y * SCALE)) "$@"
}

visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }

# Opens a menu through the mnemonic of its title and waits until one more window shows than
# the given count.
open_menu() {
    local key=$1 base=$2
    xdotool key "$key"
    for _ in $(seq 150); do
        [ "$(visible_windows)" -gt "$base" ] && return 0
        sleep 0.1
    done
    fail "menu $key did not open ($3)"
}

# Opens each of the three menus through the mnemonic of its title, which only a loaded text has;
# the third argument gives the mnemonics of another language ("alt+d alt+e alt+h" for German).
check_menus() {
    local win=$1 base
    xdotool windowfocus --sync "$win"
    base=$(visible_windows)
    for key in ${3:-alt+f alt+s alt+h}; do
        open_menu "$key" "$base" "$2"
        xdotool key Escape
        for _ in $(seq 150); do [ "$(visible_windows)" -le "$base" ] && break; sleep 0.1; done
    done
}

# Waits until the program started as $APP ends, and checks its exit status; the argument says
# what should have ended it.
await_exit() {
    local status=0
    for _ in $(seq 300); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$APP" 2>/dev/null && fail "program still running after $1"
    wait "$APP" || status=$?
    APP=""
    [ $status -eq 0 ] || fail "exit status $status after $1"
}

# Quits through the first item of the file menu (its mnemonic the third argument, default alt+f)
# and checks the exit status.
quit_program() {
    xdotool windowfocus --sync "$1"
    open_menu "${3:-alt+f}" "$(visible_windows)" "$2"
    xdotool key Return
    await_exit "the quit item ($2)"
}
