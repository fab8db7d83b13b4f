#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a large settings file costs: the staged program connects to trxsim under Xvfb, once with
# a small settings file and once with the same settings behind 11 MB of other keys. Prints, for
# each, the time from start to the main window titled with the connected instrument, the
# settings-file replacements (renames onto it) until 5 s after that and the time from start to
# the last of them, and the difference the 11 MB make. Needs strace, xdotool and a built tree.
#   bench/settings/measure.sh [BUILD_DIR]
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
STAGE=$BUILD/stage
TRXSIM=$BUILD/tools/trxsim/trxsim
source "$(dirname "$0")/../../tests/e2e/xsession.sh"
start_session

LINK=$TMP/trx
start_trxsim "$LINK" --conditions 2,1,2,0,2

settings() {
    printf '%s\r\n' "[Settings]" "Port=0" "DeviceClass=0" "" "[Ports]" "COM1=$LINK" "" \
        "[Functions]" "CIE Lab=1" "" "[FunctionsPosInList]" "CIE Lab=0" ""
    if [ "$1" -gt 0 ]; then
        # Keys of another tool that shares the file, in a group of their own at the end.
        printf '[Archive]\r\n'
        awk -v bytes="$1" 'BEGIN { for (n = 0; total < bytes; n++) {
            line = sprintf("Sample%07d=L 52.31 a -1.20 b 3.40 measured 2026-12-19 17:03\r", n);
            print line; total += length(line) + 1 } }'
    fi
}

ms() { echo $(( $(date +%s%N) / 1000000 )); }

# One start; sets SHOWN (ms) and RENAMES.
measure() {
    local ini=$TMP/$1.ini trace=$TMP/$1.trace
    settings "$2" >"$ini"
    local start
    start=$(ms)
    strace -f -qq -ttt -e trace=rename,renameat,renameat2 -o "$trace" \
        "$STAGE/bin/Tarvolin" -S -LNG 1 -o "$ini" 2>"$TMP/$1.stderr" &
    APP=$!
    until xdotool search --onlyvisible --name '^Korvatek Tarvolin V.* - TRX' >/dev/null 2>&1; do
        kill -0 $APP 2>/dev/null || { cat "$TMP/$1.stderr" >&2; fail "the program ended"; }
        [ $(( $(ms) - start )) -lt 120000 ] || fail "no main window within 120 s"
        sleep 0.01
    done
    SHOWN=$(( $(ms) - start ))
    sleep 5
    # The program itself, strace's child; strace ends with it.
    kill "$(ps --ppid $APP -o pid= | head -1)"; wait $APP 2>/dev/null || true
    APP=
    RENAMES=$(grep -c "rename.*$(basename "$ini")\"" "$trace" || true)
    LAST=$(grep "rename.*$(basename "$ini")\"" "$trace" | tail -1 |
        awk -v start="$start" '{ printf "%d", $2 * 1000 - start }')
}

printf '%-8s %12s %12s %14s %12s\n' settings size connected replacements "last one"
measure small 0
small_ms=$SHOWN small_last=$LAST
printf '%-8s %10s B %9s ms %14s %9s ms\n' small "$(stat -c %s "$TMP/small.ini")" "$SHOWN" \
    "$RENAMES" "$LAST"
measure large 11000000
printf '%-8s %10s B %9s ms %14s %9s ms\n' large "$(stat -c %s "$TMP/large.ini")" "$SHOWN" \
    "$RENAMES" "$LAST"
echo "the 11 MB cost: $(( SHOWN - small_ms )) ms more to the connected window," \
    "$(( LAST - small_last )) ms more to the last settings write"
