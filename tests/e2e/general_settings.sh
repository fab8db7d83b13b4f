#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With a simulated Lumetta connected, opens the general settings through the settings menu,
# chooses the 10 degree observer and emission with the pointer and the keyboard, confirms with
# OK and checks that the instrument was switched to emission (command 4D with 157) and got the
# new conditions (command 16), and that both were stored. Then it chooses the other language,
# answers Yes to ending the program and checks that the next start speaks it, the mode kept.
# SHOT=file.png also saves pictures of the dialog with emission chosen (file.png) and before
# (file-reflection.png); LANGUAGE_INDEX (0 English, 1 German) and QT_SCALE_FACTOR choose how it
# looks.
STAGE=$1
TRXSIM=$2
source "$(dirname "$0")/xsession.sh"
start_session

LANGUAGE_INDEX=${LANGUAGE_INDEX:-0}
SHOT=${SHOT:-}
WIRE=$TMP/wire.log
# Conditions as the program stores them by default, so that no filter instruction comes up.
start_trxsim "$TMP/tty" --class 2 --name "Lumetta" --conditions 2,1,2,0,2 --log "$WIRE"

INI=$TMP/settings.ini
printf '[Settings]\r\nlanguage=%s\r\nDeviceClass=0\r\nPort=0\r\nMode=0\r\n[Ports]\r\nCOM1=%s\r\n' \
    "$LANGUAGE_INDEX" "$TMP/tty" >"$INI"

# The menus' mnemonics (file, settings) of a language.
menus() { [ "$1" = 1 ] && echo "alt+d alt+e" || echo "alt+f alt+s"; }

# Starts the program, waits until it is connected and opens the general settings, the first
# item of the settings menu. In emission the connection asks for the reference measurement
# first (second argument "emission"): declined.
open_settings() {
    read -r FILE_MENU SETTINGS_MENU <<<"$(menus "$1")"
    "$STAGE/bin/Tarvolin" -S -o "$INI" 2>"$TMP/stderr" &
    APP=$!
    WIN=$(timeout 20 xdotool search --sync --name '^Korvatek Tarvolin V2\.5 - ' | head -1) ||
        fail "no connected main window: $(cat "$TMP/stderr")"
    [ "${2:-}" = emission ] && answer_box Escape "the reference measurement at the start"
    xdotool windowfocus --sync "$WIN"
    open_menu "$SETTINGS_MENU" "$(visible_windows)" "general settings"
    xdotool key Return
    await_dialog '^(General settings|Allgemeine Einstellungen)$' 640 420 \
        "the general settings dialog"
}

# A picture of the dialog, when SHOT asks for pictures.
shot() {
    [ -z "$SHOT" ] && return 0
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$1" || fail "no picture of the dialog"
}
# Opens a list at a position and moves its choice by a key.
choose() {
    at "$1" "$2" click 1
    sleep 0.5
    xdotool key "$3" Return
    sleep 0.3
}
confirm() {
    at 537 25 click 1
    await_closed '^(General settings|Allgemeine Einstellungen)$' "the dialog after OK"
}
# Answers the next box (titled with the program's name) with a key.
answer_box() {
    local box=""
    for _ in $(seq 50); do
        box=$(xdotool search --onlyvisible --name '^Korvatek Tarvolin$' 2>/dev/null | head -1) &&
            [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no box: $2"
    xdotool windowfocus --sync "$box"
    xdotool key "$1"
}
wait_wire() {
    for _ in $(seq 100); do grep -q "$1" "$WIRE" && return 0; sleep 0.1; done
    fail "$2; the instrument received: $(cat "$WIRE")"
}

open_settings "$LANGUAGE_INDEX"
: >"$WIRE"
shot "${SHOT%.png}-reflection.png"
choose 190 82 Down # the observer list of the conditions block: 10 degrees
choose 150 234 Down # the mode list: emission
shot "$SHOT"
confirm
wait_wire ';4D9D$' "not switched to emission"
wait_wire ';4D9E$' "no absolute photometric mode after emission"
grep -q '^Mode=1' "$INI" && grep -q '^Observer=10' "$INI" ||
    fail "mode or observer not stored: $(cat "$INI")"
answer_box Escape "the question about the reference measurement of emission"
# Then the conditions: density standard 0 and absolute white of emission, D65, 10 degrees.
wait_wire ';1600010201$' "the conditions with the 10 degree observer were not sent"
quit_program "$WIN" "general settings" "$FILE_MENU"

open_settings "$LANGUAGE_INDEX" emission
choose 120 354 "$([ "$LANGUAGE_INDEX" = 1 ] && echo Up || echo Down)" # the other language
confirm
answer_box Return "the question whether to end the program for the new language" # Yes
answer_box Escape "the question about the reference measurement of emission"
await_exit "Yes to ending the program for the new language"

OTHER=$((1 - LANGUAGE_INDEX))
grep -q "^language=$OTHER" "$INI" || fail "new language not stored: $(cat "$INI")"
open_settings "$OTHER" emission
grep -q '^Mode=1' "$INI" || fail "the mode was not kept: $(cat "$INI")"
[ "$OTHER" = 1 ] && TITLE="Allgemeine Einstellungen" || TITLE="General settings"
[ "$(xdotool getwindowname "$DIALOG")" = "$TITLE" ] || fail "the dialog is not titled '$TITLE'"
at 592 25 # the pointer leaves the lists
xdotool key Escape # Cancel; the mode is applied again all the same
answer_box Escape "the question about the reference measurement after Cancel"
quit_program "$WIN" "after the language change" "$FILE_MENU"
echo "general settings test passed"
