# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced after xsession.sh: what a normal user does with an installed Tarvolin. The sourcing
# script sets RUN (the command prefix that runs a program as that user, in the user's
# environment, with the installed commands on PATH), SETTINGS (where the user's settings file
# must appear, as this script sees it), USER_ID (its owner) and NOWHERE (a folder that does not
# exist where the program runs). The administrator's settings name an instrument that start-up
# connects without a search: the USB one, whose plug-in is not installed, which a box says at
# every start.

start() { cd / && exec "${RUN[@]}" "$@"; }

# The box that says that no USB instrument plug-in is installed, answered with OK.
usb_plugin_box() {
    local box
    box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Korvatek Tarvolin$' | head -1) ||
        fail "no box about the USB plug-in that is not installed ($1)"
    xdotool windowfocus --sync "$box" key Return
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^Korvatek Tarvolin$' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the box about the USB plug-in stays ($1)"
}

user_session() {
    local word out=$TMP/out
    for word in --help --version; do
        (start tarvolin "$word") >"$out" || fail "tarvolin $word: exit status $?"
    done
    grep -q '^Korvatek Tarvolin V2.5$' "$out" || fail "tarvolin --version printed $(cat "$out")"
    grep -q 'GNU GPL version 3 or later' "$out" || fail "tarvolin --version names no licence"
    for word in --help --version; do
        (start tarvolin-probe "$word") >"$out" || fail "tarvolin-probe $word: exit status $?"
    done
    grep -q 'GNU GPL version 3 or later' "$out" || fail "tarvolin-probe --version: $(cat "$out")"
    local status=0
    (start tarvolin-probe --usb) 2>"$out" || status=$?
    [ $status -eq 1 ] && grep -q 'no USB instrument plug-in is installed' "$out" ||
        fail "tarvolin-probe --usb: exit status $status, $(cat "$out")"

    (start tarvolin -S -LNG 49 2>"$TMP/stderr") &
    APP=$!
    usb_plugin_box "first start"
    WIN=$(main_window "first start")
    check_menus "$WIN" "first start, German" "alt+d alt+e alt+h"
    quit_program "$WIN" "first start" alt+d
    [ "$(stat -c %u "$SETTINGS")" = "$USER_ID" ] ||
        fail "$SETTINGS not made by the user who ran the program"
    grep -q '^language=1$' "$SETTINGS" || fail "language not kept in $SETTINGS: $(cat "$SETTINGS")"
    grep -q '^; The settings that every new user' "$SETTINGS" ||
        fail "$SETTINGS not made from the administrator's file"

    (start tarvolin -S 2>"$TMP/stderr") &
    APP=$!
    usb_plugin_box "restart"
    WIN=$(main_window "restart")
    check_menus "$WIN" "restart, German" "alt+d alt+e alt+h"
    quit_program "$WIN" "restart" alt+d

    # -o with a file in a folder that does not exist: one box names it, then the program goes on.
    (start tarvolin -S -LNG 1 -o "$NOWHERE/settings.ini" 2>"$TMP/stderr") &
    APP=$!
    BOX=$(timeout 10 xdotool search --sync --onlyvisible --name '^Korvatek Tarvolin$' | head -1) ||
        fail "no box about the settings file that cannot be made"
    xdotool windowfocus --sync "$BOX" key Return
    WIN=$(main_window "after the box")
    # Without settings the instrument is the serial one on COM1, which this user may not open;
    # the search that found nothing then offers the guided setup, declined with Escape.
    dismiss_box_if_any 5
    dismiss_box_if_any 5 Escape
    quit_program "$WIN" "after the box"
}
