#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The text-fit tests of the dialogs and the main window on the screens they must fit, each on a
# private Xvfb: 1366 x 768 at 96 dpi and 1280 x 1024 scaled 2x (640 x 512 pixels of the program).
#   tests/ui/fit_screens.sh UI_TESTS [SHOTS_DIR]
# With SHOTS_DIR, the dialogs as shown are saved there as NAME-COUNTRY-SCREEN-xSCALE.png (the
# exported criteria dialog, whose texts are its resource's in every language, as
# criteria-SCREEN-xSCALE.png).
UI_TESTS=$1
SHOTS=${2:-}
source "$(dirname "$0")/../e2e/xsession.sh"

on_screen() { # screen (WxH), scale
    XVFB_SCREEN=$1x24 start_xvfb
    local shots="$TMP/shots-$1-$2"
    mkdir -p "$shots"
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$2 TARVOLIN_SCREENSHOTS=$shots "$UI_TESTS" \
        --gtest_filter='SetupTest.TextsFit*:PortDialog.TextsFit*:GeneralSettings.TextsFit*:LogoWindows.AboutBox*:MainWindowFit.*:ModalDialogKRITERIEN.TextsFit*' \
        >"$TMP/out" 2>&1 ||
        fail "dialogs on $1 at scale $2: $(grep -E 'Failure|Expected|actual|outside|FAILED' "$TMP/out" | head -40)"
    grep -q 'PASSED' "$TMP/out" || fail "no test ran on $1 at scale $2: $(tail -5 "$TMP/out")"
    if [ -n "$SHOTS" ]; then
        mkdir -p "$SHOTS"
        for f in "$shots"/*.png; do
            cp "$f" "$SHOTS/$(basename "${f%.png}")-$1-x$2.png"
        done
    fi
    kill "$XVFB"
    wait "$XVFB" 2>/dev/null || true
    XVFB=""
    echo "dialogs fit $1 at scale $2"
}

on_screen 1366x768 1
on_screen 1280x1024 2
