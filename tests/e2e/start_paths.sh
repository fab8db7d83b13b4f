#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the staged program through a symbolic link elsewhere, through PATH and through a
# relative path: each time it must find its texts (no box, three menus). Then --help and
# --version answer without a display and leave no file behind.
STAGE=$1
source "$(dirname "$0")/xsession.sh"
start_session

mkdir -p "$TMP/links" "$TMP/cwd"
ln -s "$STAGE/bin/Tarvolin" "$TMP/links/tarvolin"
settings_without_instrument "$TMP/settings.ini"

run_through() {
    local how=$1
    shift
    (cd "$TMP/cwd" && exec "$@" -S -o "$TMP/settings.ini") 2>"$TMP/stderr" &
    APP=$!
    local win
    win=$(main_window "$how")
    check_menus "$win" "$how"
    quit_program "$win" "$how"
}
run_through "symbolic link" "$TMP/links/tarvolin"
run_through "PATH" env PATH="$TMP/links:$PATH" tarvolin
relative=$(realpath --relative-to="$TMP/cwd" "$TMP/links/tarvolin")
run_through "relative path" "$relative"

cd "$TMP/cwd"
for word in --help --version; do
    out=$(env -u DISPLAY "$TMP/links/tarvolin" "$word") || fail "$word: exit status $?"
    case $word in
    --help) [[ $out == "usage: tarvolin "* ]] || fail "--help printed: $out" ;;
    --version) [ "$(head -1 <<<"$out")" = "Korvatek Tarvolin V2.5" ] || fail "--version printed: $out" ;;
    esac
done
[ -z "$(ls -A "$TMP/cwd")" ] || fail "files left in the working folder: $(ls -A "$TMP/cwd")"
[ ! -e "$STAGE/bin/--help" ] && [ ! -e "$STAGE/bin/--version" ] || fail "settings file named after a switch"
echo "start paths test passed"
