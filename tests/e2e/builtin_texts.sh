#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a copy of the staged program whose English application texts (LNG/TRVL1.lng) are
# damaged: one box about the file comes first, then the main window with its three menus, each
# opened through the mnemonic of its English title, which only the texts built into the program
# can give it here.
STAGE=$1
source "$(dirname "$0")/xsession.sh"
start_session

cp -a "$STAGE" "$TMP/stage"
printf '{MyApp}\r\n[Korvatek Tarvolin\r\n' >"$TMP/stage/LNG/TRVL1.lng"
settings_without_instrument "$TMP/settings.ini"
"$TMP/stage/bin/Tarvolin" -S -LNG 1 -o "$TMP/settings.ini" 2>"$TMP/stderr" &
APP=$!

title="^error in text file '$TMP/stage/LNG/TRVL1\\.lng'\$"
box=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -1) ||
    fail "no box about the damaged TRVL1.lng"
[ -n "${SHOT:-}" ] && import -window root "$SHOT"
xdotool windowfocus --sync "$box" key Return
await_closed "$title" "the box about the damaged TRVL1.lng"
[ "$(xdotool search --onlyvisible --name '^error in text file' 2>/dev/null | wc -l)" -eq 0 ] ||
    fail "more than one box about the text files"

WIN=$(main_window "damaged TRVL1.lng")
check_menus "$WIN" "damaged TRVL1.lng"
quit_program "$WIN" "damaged TRVL1.lng"
echo "built-in texts test passed"
