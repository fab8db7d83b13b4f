#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program with nothing connected, opens "Port and instrument" through the settings
# menu, chooses device class 0 (which brings the port row back) and the port whose device is a
# simulated instrument with the pointer and the keyboard, and presses OK: the instrument must
# connect (title with its name) and the choice be stored. Then OK without a change must not
# reconnect, and Cancel after changes must store nothing. Prints how long the connection took.
# SHOT=file.png also saves a picture of the dialog as chosen and of the screen once connected
# (file-connected.png); QT_SCALE_FACTOR scales them.
STAGE=$1
TRXSIM=$2
source "$(dirname "$0")/xsession.sh"
start_session

SHOT=${SHOT:-}
WIRE=$TMP/wire.log
# Conditions as the program stores them by default, so that no filter instruction comes up.
start_trxsim "$TMP/tty" --conditions 2,1,2,0,2 --log "$WIRE"

# The unplugged USB instrument: start-up connects nothing and asks nothing.
INI=$TMP/settings.ini
printf '[Settings]\r\nlanguage=0\r\nDeviceClass=5\r\nPort=1\r\n[Ports]\r\nCOM1=%s\r\nCOM2=%s\r\nCOM3=%s\r\n' \
    "$TMP/none1" "$TMP/none2" "$TMP/tty" >"$INI"
export TARVOLIN_ORB_ATTACHED=0
"$STAGE/bin/Tarvolin" -S -o "$INI" 2>"$TMP/stderr" &
APP=$!
WIN=$(main_window "port dialog")

title() { xprop -id "$WIN" WM_NAME | sed 's/^[^"]*"//; s/"$//'; }

# Opens the dialog through the settings menu and the item's mnemonic; sets DIALOG.
open_dialog() {
    xdotool windowfocus --sync "$WIN"
    open_menu alt+s "$(visible_windows)" "$1"
    xdotool key p
    await_dialog '^Port and instrument$' 0 462 "the port dialog ($1)"
    xdotool windowfocus --sync "$DIALOG"
}
dialog_closed() { await_closed '^Port and instrument$' "the port dialog ($1)"; }
now_ms() { date +%s%3N; }

open_dialog "connect"
at 300 220 click 1 # the device-class list opens
sleep 0.5
xdotool key Home Return # class 0
sleep 0.3
at 300 50 click 1 # the port list, back with class 0, opens on COM2
sleep 0.5
xdotool key Down Return # COM3
sleep 0.3
if [ -n "$SHOT" ]; then
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$SHOT" || fail "no picture"
fi
at $((WIDTH / SCALE - 100)) 25 click 1 # OK, at the top right
START=$(now_ms)
CONNECTED=""
for _ in $(seq 200); do
    case "$(title)" in "Korvatek Tarvolin V2.5 - "*) CONNECTED=$(now_ms); break ;; esac
    sleep 0.02
done
[ -n "$CONNECTED" ] || fail "the instrument did not connect; title '$(title)', wire: $(cat "$WIRE")"
echo "connected $((CONNECTED - START)) ms after OK: $(title)"
dialog_closed "connect"
if [ -n "$SHOT" ]; then
    sleep 0.5
    import -window root "${SHOT%.png}-connected.png" || fail "no picture"
fi
grep -q $'^Port=2\r$' "$INI" && grep -q $'^DeviceClass=0\r$' "$INI" ||
    fail "port or class not stored: $(cat "$INI")"

# OK without a change keeps the connection: no identification on the line, only polls.
sleep 1.5
: >"$WIRE"
open_dialog "unchanged"
xdotool key Return
dialog_closed "unchanged"
sleep 1.5
grep -v ';07' "$WIRE" | grep -q ';' && fail "OK without a change reconnected: $(cat "$WIRE")"
[ "$(title)" = "Korvatek Tarvolin V2.5 - TRX 62" ] || fail "title after OK without a change: $(title)"

# Cancel after changes by keyboard stores nothing and keeps the connection.
BEFORE=$(md5sum <"$INI")
: >"$WIRE"
open_dialog "cancel"
xdotool key Tab Tab End Escape # from OK past Cancel to the port list: COM4
dialog_closed "cancel"
sleep 1.5
[ "$(md5sum <"$INI")" = "$BEFORE" ] || fail "Cancel changed the settings: $(cat "$INI")"
grep -v ';07' "$WIRE" | grep -q ';' && fail "Cancel touched the connection: $(cat "$WIRE")"
[ "$(title)" = "Korvatek Tarvolin V2.5 - TRX 62" ] || fail "title after Cancel: $(title)"

quit_program "$WIN" "port dialog"
[ ! -s "$TMP/stderr" ] || fail "the program said on standard error: $(cat "$TMP/stderr")"
echo "port dialog test passed"
