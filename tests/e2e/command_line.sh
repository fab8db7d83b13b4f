#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The staged program's answers before the toolkit starts: a word that is no option ends it with
# the usage text and exit status 2 and makes no file; without a display it says what it tried in
# one line and exits with 1; --version names the licence.
STAGE=$1
source "$(dirname "$0")/xsession.sh"
PROGRAM=$STAGE/bin/Tarvolin
mkdir -p "$TMP/cwd" "$TMP/home"

listing() { find "$TMP/cwd" "$TMP/home" "$STAGE" -newer "$TMP/before" -print; }
run() {
    (cd "$TMP/cwd" && env -i HOME="$TMP/home" PATH=/usr/bin:/bin "$@" \
        >"$TMP/stdout" 2>"$TMP/stderr")
}

for word in --bogus -h -help; do
    touch "$TMP/before"
    sleep 0.01
    status=0
    run DISPLAY=:0 "$PROGRAM" -S "$word" || status=$?
    [ $status -eq 2 ] || fail "Tarvolin $word: exit status $status, not 2"
    grep -q "^Tarvolin: unknown option $word\$" "$TMP/stderr" ||
        fail "Tarvolin $word: no reason on standard error: $(cat "$TMP/stderr")"
    grep -q '^usage: Tarvolin ' "$TMP/stderr" || fail "Tarvolin $word: no usage text"
    [ ! -s "$TMP/stdout" ] || fail "Tarvolin $word wrote on standard output: $(cat "$TMP/stdout")"
    made=$(listing)
    [ -z "$made" ] || fail "Tarvolin $word made or changed files: $made"
done

# No display at all, then displays that name nothing: a number no X server holds (outside the
# range the other scripts take) and a socket folder of our own, so that nothing of this machine
# answers.
mkdir -m 700 "$TMP/runtime"
n=900
while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
for variables in "" "DISPLAY=:$n" "DISPLAY=:$n WAYLAND_DISPLAY=wayland-9"; do
    status=0
    # shellcheck disable=SC2086 # the variables are separate words
    run XDG_RUNTIME_DIR="$TMP/runtime" $variables "$PROGRAM" -S || status=$?
    [ $status -eq 1 ] || fail "Tarvolin with '$variables': exit status $status, not 1"
    [ "$(wc -l <"$TMP/stderr")" -eq 1 ] ||
        fail "Tarvolin with '$variables': not one line: $(cat "$TMP/stderr")"
    line=$(cat "$TMP/stderr")
    for name in DISPLAY WAYLAND_DISPLAY Xvfb; do
        [[ $line == *"$name"* ]] || fail "Tarvolin with '$variables' does not name $name: $line"
    done
    for given in $variables; do
        [[ $line == *"$given does not answer"* ]] || fail "'$given' not named as tried: $line"
    done
done

run "$PROGRAM" --version || fail "Tarvolin --version: exit status $?"
grep -q '^Korvatek Tarvolin V2.5$' "$TMP/stdout" || fail "version line: $(cat "$TMP/stdout")"
grep -q 'GNU GPL version 3 or later' "$TMP/stdout" || fail "no licence: $(cat "$TMP/stdout")"
# A reader that goes away early is no crash.
(cd "$TMP/cwd" && "$PROGRAM" --help | head -c 1 >/dev/null; echo "${PIPESTATUS[0]}" >"$TMP/piped")
[ "$(cat "$TMP/piped")" != 141 ] || fail "Tarvolin --help died of SIGPIPE"
echo "command line test passed"
