# Sourced after xsession.sh: what a normal user does with an installed Tarvolin. The sourcing
# script sets RUN (the command prefix that runs a program as that user, in the user's
# environment, with the installed commands on PATH), SETTINGS (where the user's settings file
# must appear, as this script sees it), USER_ID (its owner) and NOWHERE (a folder that does not
# exist where the program runs). The seed settings beside the program name an instrument that
# start-up can connect without a search (the USB one, with TARVOLIN_ORB_ATTACHED=0 in RUN).

start() { cd / && exec "${RUN[@]}" "$@"; }

user_session() {
    local word out=$TMP/out
    for word in --help --version; do
        (start tarvolin "$word") >"$out" || fail "tarvolin $word: exit status $?"
    done
    grep -q '^Korvatek Tarvolin V2.5$' "$out" || fail "tarvolin --version printed $(cat "$out")"
    (start tarvolin-probe --help) >"$out" || fail "tarvolin-probe --help: exit status $?"
    grep -q '^usage: tarvolin-probe' "$out" || fail "tarvolin-probe --help printed $(cat "$out")"

    (start tarvolin -S -LNG 49 2>"$TMP/stderr") &
    APP=$!
    WIN=$(main_window "first start")
    check_menus "$WIN" "first start, German" "alt+d alt+e alt+h"
    quit_program "$WIN" "first start" alt+d
    [ "$(stat -c %u "$SETTINGS")" = "$USER_ID" ] ||
        fail "$SETTINGS not made by the user who ran the program"
    grep -q '^language=1$' "$SETTINGS" || fail "language not kept in $SETTINGS: $(cat "$SETTINGS")"
    grep -q '^; The settings that every new user' "$SETTINGS" ||
        fail "$SETTINGS not made from the file beside the program"

    (start tarvolin -S 2>"$TMP/stderr") &
    APP=$!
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
    # Without settings the instrument is the serial one on COM1, which this user may not open.
    dismiss_box_if_any 5
    quit_program "$WIN" "after the box"
}
