#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With a serial instrument connected, the operator picks "CIE Lab" in the output setup dialog
# and Tab between its values, with the keyboard alone; the next measurement then arrives in a
# plain X client as the three values, Tab between them, Enter after the function and after the
# measurement.
STAGE=$1
TRXSIM=$2
RECEIVER=$3
source "$(dirname "$0")/xsession.sh"
start_session

start_trxsim "$TMP/com1" --conditions 2,1,2,0,2 --measure-every 3600000

INI=$TMP/t.ini
printf '[Settings]\r\nlanguage=0\r\nPort=0\r\nDeviceClass=0\r\n\r\n[Ports]\r\nCOM1=%s\r\n' \
    "$TMP/com1" >"$INI"
"$STAGE/bin/Tarvolin" -o "$INI" 2>"$TMP/stderr" &
APP=$!
# The title names the instrument once it is connected.
WIN=$(timeout 60 xdotool search --sync --name '^Korvatek Tarvolin V2\.5 - TRX 62$' | head -1) ||
    fail "the instrument did not connect: $(cat "$TMP/stderr")"

# Settings menu, "Output setup..." item.
xdotool windowfocus --sync "$WIN"
open_menu alt+s "$(visible_windows)" "output setup"
xdotool key o
DIALOG=$(timeout 30 xdotool search --sync --onlyvisible --name '^Output setup$' | head -1) ||
    fail "no output setup dialog"
# From OK past Cancel into the available list; mark CIE Lab and add it with ">>".
xdotool key --delay 100 Tab Tab
xdotool type --delay 100 'CIE Lab'
xdotool key --delay 100 space Tab space
# On through "<<", the selected list and two separators to the value separator: Tab.
xdotool key --delay 100 Tab Tab Tab Tab Tab
xdotool type --delay 100 T
xdotool key Return
await_closed '^Output setup$' "the output setup dialog after OK"
# The settings are written once the dialog has gone.
for _ in $(seq 50); do
    tr -d '\r' <"$INI" | grep -qx 'ItemSeparator=5' && break
    sleep 0.1
done
tr -d '\r' <"$INI" | grep -qx 'ItemSeparator=5' || fail "value separator not stored: $(cat "$INI")"

# A receiving client with the focus, then one measurement on the instrument.
start_receiver "$TMP/keys"
kill -USR1 "$SIM"
for _ in $(seq 200); do
    [ "$(tr -cd '\n' <"$TMP/keys" 2>/dev/null | wc -c)" -ge 2 ] && break
    sleep 0.05
done
sleep 1 # anything extra would come now
TYPED=$(cat "$TMP/keys" 2>/dev/null; echo x)
TYPED=${TYPED%x}
# trxsim's first measurement in CIE Lab: 1.25, 2.25, 3.25.
[ "$TYPED" = $'1.25\t2.25\t3.25\n\n' ] ||
    fail "typed '$(printf '%s' "$TYPED" | tr '\n\t' 'NT')' (N Enter, T Tab), not 1.25T2.25T3.25NN"

kill "$RECV" 2>/dev/null
RECV=""
quit_program "$WIN" "output setup"
echo "output setup test passed"
