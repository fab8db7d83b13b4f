#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first start with no instrument: COM1 to COM4 name devices that are not there. The status
# bar (logged to standard error through TARVOLIN_LOG_STATUS) names each port as the search tries
# it and ends with "No instrument found"; the time from start to that line is printed. Then a
# box offers the guided setup; No is kept in the settings file, and the next start asks no more.
STAGE=$1
source "$(dirname "$0")/xsession.sh"
start_session

INI=$TMP/first.ini
printf '[Settings]\r\nlanguage=0\r\nDeviceClass=0\r\n[Ports]\r\nCOM1=%s\r\nCOM2=%s\r\nCOM3=%s\r\nCOM4=%s\r\n' \
    "$TMP/none1" "$TMP/none2" "$TMP/none3" "$TMP/none4" >"$INI"
# Starts the program and returns once the status bar says that nothing was found.
start_and_search() {
    START=$(date +%s.%N)
    TARVOLIN_LOG_STATUS=1 "$STAGE/bin/Tarvolin" -o "$INI" 2>"$TMP/stderr" &
    APP=$!
    WIN=$(main_window)
    FOUND=""
    for _ in $(seq 1200); do
        # Logged before the offer of the guided setup is shown, so that box is never taken
        # for one about a port.
        if grep -q '^status: No instrument found' "$TMP/stderr"; then
            FOUND=$(date +%s.%N)
            break
        fi
        # A box the connect may show about the configured port is answered, the search goes on.
        dismiss_box_if_any 0.1
    done
    [ -n "$FOUND" ] || fail "no 'No instrument found' in the status bar: $(cat "$TMP/stderr")"
}
start_and_search

grep '^status: ' "$TMP/stderr" >"$TMP/status"
for n in 1 2 3 4; do
    grep -qxF "status: Looking for the instrument on COM$n ($TMP/none$n) ..." "$TMP/status" ||
        fail "COM$n was not named: $(cat "$TMP/status")"
done
# In the order tried, each once, and the end last.
[ "$(grep -c '^status: Looking' "$TMP/status")" = 4 ] || fail "ports told: $(cat "$TMP/status")"
tail -1 "$TMP/status" | grep -qxF "status: No instrument found on COM1 to COM4" ||
    fail "last status: $(tail -1 "$TMP/status")"
echo "start to 'No instrument found': $(echo "$FOUND - $START" | bc) s"

# The offer, answered No with Escape as an operator may.
BOX=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvatek Tarvolin$' | head -1) ||
    fail "no box offers the guided setup"
xdotool windowfocus --sync "$BOX" key Escape
await_closed '^Korvatek Tarvolin$' "the offer of the guided setup"
grep -q $'^OfferGuidedSetup=0\r$' "$INI" || fail "No not kept in the settings: $(cat "$INI")"
quit_program "$WIN" "first start"

start_and_search
sleep 3
! xdotool search --onlyvisible --name '^Korvatek Tarvolin$' >/dev/null 2>&1 ||
    fail "the guided setup offered again after No"
quit_program "$WIN" "second start"
echo "first start test passed"
