#!/usr/bin/env bash
# Starts the staged program under a private Xvfb with "-S" and "-o" on a new settings file,
# checks its window title, its three menus and the settings file, and quits through the quit
# item of the first menu.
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
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

export LANG=C.UTF-8 LC_ALL= LC_MESSAGES=
unset windir
INI=$TMP/new.ini
# The serial ports lead nowhere, so that the start-up search does not wait on the machine's own.
printf '[Ports]\nCOM1=%s/none1\nCOM2=%s/none2\nCOM3=%s/none3\nCOM4=%s/none4\n' \
    "$TMP" "$TMP" "$TMP" "$TMP" >"$INI"
"$STAGE/bin/Tarvolin" -S -o "$INI" 2>"$TMP/stderr" &
APP=$!

WIN=$(timeout 10 xdotool search --sync --name '^Korvatek Tarvolin V2\.5$' | head -1) ||
    fail "no main window titled 'Korvatek Tarvolin V2.5'"
xprop -id "$WIN" WM_NAME | grep -q '"Korvatek Tarvolin V2.5"' || fail "window title"
grep -q '^language=0$' "$INI" || fail "settings file lacks language: $(cat "$INI" 2>/dev/null)"

# Nothing answers on the ports: the check of COM1 reports it once; the box is dismissed.
BOX=$(timeout 10 xdotool search --sync --onlyvisible --name '^Korvatek Tarvolin$' | head -1) ||
    fail "no report that COM1 does not open"
xdotool windowfocus --sync "$BOX" key Return
for _ in $(seq 20); do
    xdotool search --onlyvisible --name '^Korvatek Tarvolin$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool windowfocus --sync "$WIN"
visible() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
base=$(visible)
# Each menu opens its popup through the mnemonic of its title.
for key in alt+f alt+s alt+h; do
    xdotool key "$key"
    opened=0
    for _ in $(seq 20); do
        [ "$(visible)" -gt "$base" ] && { opened=1; break; }
        sleep 0.1
    done
    [ $opened -eq 1 ] || fail "menu $key did not open"
    xdotool key Escape
    for _ in $(seq 20); do [ "$(visible)" -le "$base" ] && break; sleep 0.1; done
done

# File menu, first item: quit.
xdotool key alt+f
sleep 0.3
xdotool key Return
for _ in $(seq 100); do kill -0 $APP 2>/dev/null || break; sleep 0.1; done
kill -0 $APP 2>/dev/null && fail "program still running after the quit item"
status=0
wait $APP || status=$?
APP=""
[ $status -eq 0 ] || fail "exit status $status"
echo "startup smoke test passed"
