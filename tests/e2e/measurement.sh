#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The staged program against trxsim on a mapped port, typing into key_receiver (a plain X client
# with the focus) under a private Xvfb with the given keyboard layout; what arrives is checked
# character for character.
#   measurement.sh STAGE TRXSIM KEY_RECEIVER SCENARIO LAYOUT
# Scenarios: values (Lab, a difference, the conditions, date and time of one measurement),
# stored (three measurements waiting in the instrument), printout (the numbers of a printout),
# focus (a measurement taken while the program's own window has the focus).
set -euo pipefail
STAGE=$1 TRXSIM=$2 RECEIVER=$3 SCENARIO=$4 LAYOUT=$5
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
source "$SOURCE_DIR/scripts/texts.sh"

source "$SOURCE_DIR/tests/e2e/xsession.sh"

# What arrived, and what the program said, when a check fails.
failed() {
    echo "--- typed ($SCENARIO, $LAYOUT):" >&2
    cat -A "$TMP/keys" >&2 || true
    echo "--- the program's standard error:" >&2
    cat "$TMP/stderr" >&2 || true
    fail "$SCENARIO on $LAYOUT: $*"
}

start_session
setxkbmap "$LAYOUT" || failed "no layout $LAYOUT"

start_receiver "$TMP/keys"

text() { lng_text "$SOURCE_DIR/lng/TRVL1.lng" MyWorkWindow "$1"; }
LINK=$TMP/trx
# The conditions that a new settings file holds, so that connecting asks nothing.
SIM_ARGS=(--conditions 2,1,2,0,2)
CLASS=0
FUNCTIONS=()
case $SCENARIO in
values)
    FUNCTIONS=("CIE Lab" "CIE dLab dE" "$(text 1)" "$(text 29)") ;;
stored)
    FUNCTIONS=("CIE Lab")
    SIM_ARGS+=(--measurements 3) ;;
focus)
    FUNCTIONS=("CIE Lab") ;;
printout)
    CLASS=1
    FUNCTIONS=("$(text 25)")
    SIM_ARGS+=(--rate 1200 --interval 1500 --printout $'L* 52.31 a*-1.20;b* 3.4%|\x01\x02|dE 0,87') ;;
*) failed "unknown scenario" ;;
esac
start_trxsim "$LINK" "${SIM_ARGS[@]}"

{
    printf '%s\r\n' "[Settings]" "Port=0" "DeviceClass=$CLASS" "ItemSeparator=5" \
        "FunctionSeparator=5" "BlockSeparator=0" "" "[Ports]" "COM1=$LINK" "" "[Functions]"
    for f in "${FUNCTIONS[@]}"; do printf '%s=1\r\n' "$f"; done
    printf '\r\n[FunctionsPosInList]\r\n'
    for i in "${!FUNCTIONS[@]}"; do printf '%s=%d\r\n' "${FUNCTIONS[i]}" "$i"; done
} >"$TMP/Tarvolin.ini"
[ "$SCENARIO" = printout ] && sed -i 's/^FunctionSeparator=5/FunctionSeparator=0/' "$TMP/Tarvolin.ini"

"$STAGE/bin/Tarvolin" -S -LNG 1 -o "$TMP/Tarvolin.ini" 2>"$TMP/stderr" &
APP=$!
MAIN_WINDOW=$(timeout 15 xdotool search --sync --name '^Korvatek Tarvolin' | head -1) ||
    failed "no main window"
# Our own window may have taken the focus: the measurement waits until the focus is elsewhere.
xdotool windowfocus --sync "$RECEIVER_WINDOW"

# Waits until the receiver has N lines, then a little longer for anything extra.
wait_lines() {
    for _ in $(seq 200); do
        [ "$(tr -cd '\n' <"$TMP/keys" | wc -c)" -ge "$1" ] && break
        sleep 0.05
    done
    sleep 1.5
}

T=$'\t'
case $SCENARIO in
values)
    sleep 1
    kill -USR1 $SIM
    wait_lines 1
    # Measurement 1 of trxsim: colour n + system/4 + i, difference formula - (i + 64)/2.
    expected="1.25${T}2.25${T}3.25${T}-31.00${T}-31.50${T}-32.00${T}-32.50${T}"
    expected+="ABS${T}D65${T}2${T}DIN${T}POL${T}"
    typed=$(cat "$TMP/keys"; echo x)
    typed=${typed%x}
    [ "${typed:0:${#expected}}" = "$expected" ] || failed "values: expected '$expected' first"
    # Date and time as the locale writes them, then Tab and the Enter after the block.
    date_time="^[0-9]{2,4}[./-][0-9]{2}[./-][0-9]{2,4}${T}[0-9]{2}:[0-9]{2}:[0-9]{2}${T}"$'\n''$'
    [[ ${typed:${#expected}} =~ $date_time ]] || failed "date and time"
    ;;
stored)
    wait_lines 3
    expected="1.25${T}2.25${T}3.25${T}"$'\n'"2.25${T}3.25${T}4.25${T}"$'\n'
    expected+="3.25${T}4.25${T}5.25${T}"$'\n'
    [ "$(cat "$TMP/keys"; echo x)" = "${expected}x" ] || failed "three blocks, each once, in order"
    ;;
focus)
    # Measured while our window has the focus: nothing arrives anywhere, the block waits.
    xdotool windowfocus --sync "$MAIN_WINDOW"
    sleep 1
    kill -USR1 $SIM
    sleep 3
    [ ! -s "$TMP/keys" ] || failed "typed while our window had the focus"
    xdotool windowfocus --sync "$RECEIVER_WINDOW"
    wait_lines 1
    [ "$(cat "$TMP/keys"; echo x)" = "1.25${T}2.25${T}3.25${T}"$'\n'x ] ||
        failed "the waiting block, once, when the focus came back"
    ;;
printout)
    wait_lines 2
    # Only the numbers, each followed by Tab, Enter after each line; the line of control
    # characters types nothing.
    first="52.31${T}-1.20${T}3.4${T}"$'\n'
    second="0.87${T}"$'\n'
    typed=$(cat "$TMP/keys"; echo x)
    [[ ${typed%x} =~ ^($first|$second)+$ ]] || failed "printout numbers"
    [[ ${typed%x} == *"$first"* && ${typed%x} == *"$second"* ]] || failed "both printout lines"
    ;;
esac
kill -0 $APP 2>/dev/null || failed "the program ended"
echo "measurement $SCENARIO on $LAYOUT passed"
