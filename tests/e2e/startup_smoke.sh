#!/usr/bin/env bash
# Starts the staged program under a private Xvfb with "-S" and "-o" on a new settings file,
# checks its window title, its three menus and the settings file, and quits through the quit
# item of the first menu. Every wait is bounded generously, so that a loaded machine only makes
# it slower; the program starts without XDG_RUNTIME_DIR, as from a root shell, and must say
# nothing on standard error.
set -euo pipefail
STAGE=$1

fail() { echo "FAIL: $*" >&2; exit 1; }

for n in $(seq 140 240); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then DISPLAY=:$n; break; fi
done
export DISPLAY
Xvfb "$DISPLAY" -noreset -nolisten tcp -screen 0 1280x1024x24 >/dev/null 2>&1 &
XVFB=$!
APP=""
TMP=$(mktemp -d)
trap '[ -n "$APP" ] && kill $APP 2>/dev/null; kill $XVFB 2>/dev/null; rm -rf "$TMP"' EXIT
for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

export LANG=C.UTF-8 LC_ALL= LC_MESSAGES=
unset windir
INI=$TMP/new.ini
env -u XDG_RUNTIME_DIR "$STAGE/bin/Tarvolin" -S -o "$INI" 2>"$TMP/stderr" &
APP=$!

WIN=$(timeout 60 xdotool search --sync --name '^Korvatek Tarvolin V2\.5$' | head -1) ||
    fail "no main window titled 'Korvatek Tarvolin V2.5'"
xprop -id "$WIN" WM_NAME | grep -q '"Korvatek Tarvolin V2.5"' || fail "window title"
grep -q '^language=0$' "$INI" || fail "settings file lacks language: $(cat "$INI" 2>/dev/null)"

xdotool windowfocus --sync "$WIN"
visible() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
base=$(visible)
# Opens a menu through the mnemonic of its title and waits until its popup shows.
open_menu() {
    xdotool key "$1"
    for _ in $(seq 150); do
        [ "$(visible)" -gt "$base" ] && return 0
        sleep 0.1
    done
    fail "menu $1 did not open"
}
for key in alt+f alt+s alt+h; do
    open_menu "$key"
    xdotool key Escape
    for _ in $(seq 150); do [ "$(visible)" -le "$base" ] && break; sleep 0.1; done
done

# File menu, first item: quit.
open_menu alt+f
xdotool key Return
for _ in $(seq 300); do kill -0 $APP 2>/dev/null || break; sleep 0.1; done
kill -0 $APP 2>/dev/null && fail "program still running after the quit item"
status=0
wait $APP || status=$?
APP=""
[ $status -eq 0 ] || fail "exit status $status"
[ ! -s "$TMP/stderr" ] || fail "the program said on standard error: $(cat "$TMP/stderr")"
echo "startup smoke test passed"
