#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the staged program under a private Xvfb with "-S" and "-o" on a settings file that names
# only an unplugged instrument, checks its window title, its three menus and the settings file,
# and quits through the quit item of the first menu. It starts without XDG_RUNTIME_DIR, as from a root shell, and must say
# nothing on standard error.
STAGE=$1
source "$(dirname "$0")/xsession.sh"
start_session

INI=$TMP/new.ini
settings_without_instrument "$INI"
env -u XDG_RUNTIME_DIR "$STAGE/bin/Tarvolin" -S -o "$INI" 2>"$TMP/stderr" &
APP=$!

WIN=$(main_window)
xprop -id "$WIN" WM_NAME | grep -q '"Korvatek Tarvolin V2.5"' || fail "window title"
grep -q '^language=0$' "$INI" || fail "settings file lacks language: $(cat "$INI" 2>/dev/null)"
check_menus "$WIN" "startup"
quit_program "$WIN" "startup"
[ ! -s "$TMP/stderr" ] || fail "the program said on standard error: $(cat "$TMP/stderr")"
echo "startup smoke test passed"
