#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the program stops what it does with an instrument. During the start-up search of four
# silent ports (terminals that never answer) Escape stops the search at once, and File > Quit
# ends the program within a second. SIGTERM while it
# is connected to trxsim ends it as File > Quit does: the function list is stored, and another
# user can take the terminal at once.
STAGE=$1
TRXSIM=$2
source "$(dirname "$0")/xsession.sh"
start_session

# Milliseconds of the monotonic clock.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Four terminals whose other end never answers; the links COM1..COM4 lead to them. The time of
# the last byte the program sent to any of them (ms of the real-time clock) is kept in
# last-byte.
python3 - "$TMP" <<'PY' &
import os, pty, select, sys, time
masters = []
for n in range(1, 5):
    master, slave = pty.openpty()
    os.symlink(os.ttyname(slave), f"{sys.argv[1]}/COM{n}")
    masters.append(master)
    os.close(slave)
open(f"{sys.argv[1]}/ports.ready", "w").close()
end = time.time() + 600
while time.time() < end:
    ready, _, _ = select.select(masters, [], [], 1)
    for master in ready:
        try:
            os.read(master, 4096)
        except OSError:
            time.sleep(0.01)  # no slave open at the moment
            continue
        with open(f"{sys.argv[1]}/last-byte.new", "w") as f:
            f.write(str(time.time_ns() // 1000000))
        os.replace(f"{sys.argv[1]}/last-byte.new", f"{sys.argv[1]}/last-byte")
PY
SIM=$!
for _ in $(seq 100); do [ -e "$TMP/ports.ready" ] && break; sleep 0.05; done
[ -e "$TMP/ports.ready" ] || fail "the silent terminals did not come"

INI=$TMP/search.ini
printf '[Settings]\r\nDeviceClass=0\r\nPort=\r\n[Ports]\r\nCOM1=%s\r\nCOM2=%s\r\nCOM3=%s\r\nCOM4=%s\r\n' \
    "$TMP/COM1" "$TMP/COM2" "$TMP/COM3" "$TMP/COM4" >"$INI"
start_search() {
    rm -f "$TMP/last-byte"
    TARVOLIN_LOG_STATUS=1 "$STAGE/bin/Tarvolin" -S -o "$INI" 2>"$TMP/stderr" &
    APP=$!
    WIN=$(main_window "the search of silent ports")
    sleep 1 # well into the search, which takes half a minute
    [ -e "$TMP/last-byte" ] || fail "the search sent nothing"
    xdotool windowfocus --sync "$WIN"
}

# Escape stops the search: nothing more reaches the ports, the status bar says so, no box offers
# the guided setup, and the program goes on.
start_search
xdotool key Escape
STOPPED=$(now_ms)
sleep 2
LAST=$(cat "$TMP/last-byte")
echo "Escape during the search: the last byte went out $((LAST - STOPPED)) ms after the key"
[ $((LAST - STOPPED)) -lt 1000 ] || fail "the search went on for $((LAST - STOPPED)) ms after Escape"
kill -0 "$APP" 2>/dev/null || fail "the program ended on Escape"
grep '^status: ' "$TMP/stderr" | tail -1 |
    grep -qxF "status: The search for the instrument was stopped. Not connected: button 1 connects." ||
    fail "status after Escape: $(grep '^status: ' "$TMP/stderr" | tail -1)"
! xdotool search --onlyvisible --name '^Korvatek Tarvolin$' >/dev/null 2>&1 ||
    fail "a box after the stopped search"
quit_program "$WIN" "after the stopped search"

# File > Quit during the search ends the program within a second.
start_search
open_menu alt+f "$(visible_windows)" "the search of silent ports"
START=$(now_ms)
xdotool key Return
for _ in $(seq 100); do kill -0 "$APP" 2>/dev/null || break; sleep 0.01; done
ELAPSED=$(($(now_ms) - START))
await_exit "File > Quit during the search"
echo "File > Quit during the search of four silent ports: ended after $ELAPSED ms"
[ "$ELAPSED" -lt 1000 ] || fail "the program took $ELAPSED ms to end after File > Quit"
kill "$SIM" 2>/dev/null || true
wait "$SIM" 2>/dev/null || true

# Connected to trxsim, ended by SIGTERM while the about box is open.
start_trxsim "$TMP/tty" --conditions 2,1,2,0,2
INI=$TMP/connected.ini
printf '[Settings]\r\nDeviceClass=0\r\nPort=0\r\n[Ports]\r\nCOM1=%s\r\n' "$TMP/tty" >"$INI"
"$STAGE/bin/Tarvolin" -S -o "$INI" 2>"$TMP/stderr" &
APP=$!
WIN=$(timeout 20 xdotool search --sync --name '^Korvatek Tarvolin V2\.5 - TRX 62$' | head -1) ||
    fail "no connected main window: $(cat "$TMP/stderr")"
xdotool windowfocus --sync "$WIN"
open_menu alt+h "$(visible_windows)" "the help menu"
xdotool key Return
timeout 20 xdotool search --sync --onlyvisible --name '^About Tarvolin$' >/dev/null ||
    fail "the about box did not open"
# What the connect stored is taken away, so that only the end can store it again.
sleep 1
printf '[Settings]\r\nDeviceClass=0\r\nPort=0\r\n[Ports]\r\nCOM1=%s\r\n' "$TMP/tty" >"$INI"
kill -TERM "$APP"
await_exit "SIGTERM with the about box open"
grep -q '^\[Functions\]' "$INI" || fail "SIGTERM did not store the function list: $(cat "$INI")"

# Another user opens the terminal as the program did, exclusively; root would pass the lock.
DEVICE=$(readlink -f "$TMP/tty")
chmod 666 "$DEVICE"
AS_USER=()
[ "$(id -u)" -eq 0 ] && AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
"${AS_USER[@]}" /usr/bin/python3 - "$DEVICE" <<'PY' || fail "the terminal stayed locked after SIGTERM"
import fcntl, os, sys
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
PY
echo "session end test passed"
