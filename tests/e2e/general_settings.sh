#!/usr/bin/env bash
# With a simulated Lumetta connected, opens the general settings through the settings menu,
# chooses the 10 degree observer and emission with the pointer and the keyboard, confirms with OK
# and checks that the instrument was switched to emission (command 4D with 157), got the new
# conditions (command 16) and that the mode was stored.
# SHOT=file.png also saves pictures of the dialog with emission chosen (file.png) and before
# (file-reflection.png); LANGUAGE_INDEX (0 English, 1 German) and QT_SCALE_FACTOR choose how it
# looks.
STAGE=$1
TRXSIM=$2
source "$(dirname "$0")/xsession.sh"
SIM=""
trap '[ -n "$SIM" ] && kill "$SIM" 2>/dev/null; cleanup' EXIT
start_xvfb

export LANG=C.UTF-8 LC_ALL= LC_MESSAGES=
unset windir
SCALE=${QT_SCALE_FACTOR:-1}
LANGUAGE_INDEX=${LANGUAGE_INDEX:-0}
SHOT=${SHOT:-}
WIRE=$TMP/wire.log
# Conditions as the program stores them by default, so that no filter instruction comes up.
"$TRXSIM" --class 2 --name "Lumetta" --conditions 2,1,2,0,2 --link "$TMP/tty" --log "$WIRE" >"$TMP/trxsim.out" 2>&1 &
SIM=$!
for _ in $(seq 50); do [ -L "$TMP/tty" ] && break; sleep 0.1; done
[ -L "$TMP/tty" ] || fail "trxsim made no terminal: $(cat "$TMP/trxsim.out")"

INI=$TMP/settings.ini
printf '[Settings]\r\nlanguage=%s\r\nDeviceClass=0\r\nPort=0\r\nMode=0\r\n[Ports]\r\nCOM1=%s\r\n' \
    "$LANGUAGE_INDEX" "$TMP/tty" >"$INI"
"$STAGE/bin/Tarvolin" -S -o "$INI" 2>"$TMP/stderr" &
APP=$!
WIN=$(timeout 20 xdotool search --sync --name '^Korvatek Tarvolin V2\.5 - ' | head -1) ||
    fail "no connected main window: $(cat "$TMP/stderr")"

# The menus' mnemonics in the language shown: file and settings.
if [ "$LANGUAGE_INDEX" = 1 ]; then FILE_MENU=alt+d SETTINGS_MENU=alt+e; else FILE_MENU=alt+f SETTINGS_MENU=alt+s; fi

# The first item of the settings menu is the general settings.
xdotool windowfocus --sync "$WIN"
open_menu "$SETTINGS_MENU" "$(visible_windows)" "general settings"
xdotool key Return
# The dialog, once it stands at its full size (the toolkit may map a window before it).
DIALOG=""
for _ in $(seq 50); do
    for w in $(xdotool search --onlyvisible --name '^(General settings|Allgemeine Einstellungen)$' \
        2>/dev/null); do
        geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
        eval "$geometry"
        [ "$WIDTH" -eq $((640 * SCALE)) ] && [ "$HEIGHT" -eq $((420 * SCALE)) ] && DIALOG=$w
    done
    [ -n "$DIALOG" ] && break
    sleep 0.1
done
[ -n "$DIALOG" ] || fail "the general settings dialog did not open at 640 x 420"
: >"$WIRE"

# Pixel positions in the dialog, as its layout has them, scaled as the toolkit draws them.
at() {
    local x=$1 y=$2
    shift 2
    xdotool mousemove --window "$DIALOG" $((x * SCALE)) $((y * SCALE)) "$@"
}
shot() {
    [ -z "$SHOT" ] && return 0
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$1" || fail "no picture of the dialog"
}
shot "${SHOT%.png}-reflection.png"
at 190 82 click 1 # the observer list of the conditions block opens
sleep 0.5
xdotool key Down Return # 10 degrees
sleep 0.3
at 150 234 click 1 # the mode list opens
sleep 0.5
xdotool key Down Return
sleep 0.5
shot "$SHOT"
at 537 25 click 1 # OK
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^(General settings|Allgemeine Einstellungen)$' \
        >/dev/null 2>&1 || break
    sleep 0.1
done

for _ in $(seq 100); do grep -q '4D9D' "$WIRE" && break; sleep 0.1; done
grep -q '4D9D' "$WIRE" || fail "the instrument was not switched to emission; it received: $(cat "$WIRE")"
grep -q '4D9E' "$WIRE" || fail "no absolute photometric mode after emission: $(cat "$WIRE")"
grep -q '^Mode=1' "$INI" && grep -q '^Observer=10' "$INI" || fail "mode or observer not stored: $(cat "$INI")"
# Emission asks for the reference measurement; Escape declines it.
BOX=""
for _ in $(seq 50); do
    BOX=$(xdotool search --onlyvisible --name '^Korvatek Tarvolin$' 2>/dev/null | head -1) &&
        [ -n "$BOX" ] && break
    sleep 0.1
done
[ -n "$BOX" ] || fail "no question about the reference measurement after the switch to emission"
xdotool windowfocus --sync "$BOX"
xdotool key Escape
# Then the conditions: density standard 0 and absolute white of emission, D65, 10 degrees.
for _ in $(seq 100); do grep -q ';1600010201$' "$WIRE" && break; sleep 0.1; done
grep -q ';1600010201$' "$WIRE" ||
    fail "the conditions with the 10 degree observer were not sent: $(cat "$WIRE")"
quit_program "$WIN" "general settings" "$FILE_MENU"
echo "general settings test passed"
