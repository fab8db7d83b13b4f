#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix as a package would and runs it as a normal user who
# may not write the installed tree: the commands in bin/ start it through their links, the data
# comes from share/tarvolin, the settings go to ~/.config/tarvolin/ (made from the
# administrator's file in etc/xdg/tarvolin), a language chosen with -LNG holds across a restart,
# a settings file that cannot be made is reported, and the tree stays as installed.
BUILD=$1
source "$(dirname "$0")/xsession.sh"

# Below a scratch root, at the prefix the build was configured with: a package build's (/usr)
# puts the seed in etc/ of that root, any other below the prefix.
ROOT=$TMP/root
PREFIX=$ROOT$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$BUILD/CMakeCache.txt")
TREE=$PREFIX/lib/tarvolin
DESTDIR=$ROOT cmake --install "$BUILD" >/dev/null || fail "cmake --install"
SEED=$PREFIX/etc/xdg/tarvolin/Tarvolin.ini
[ "$PREFIX" != "$ROOT/usr" ] || SEED=$ROOT/etc/xdg/tarvolin/Tarvolin.ini
[ -f "$SEED" ] || fail "not installed: $SEED"
for path in lib/tarvolin/bin/Tarvolin lib/tarvolin/bin/tarvolin-probe \
    lib/tarvolin/bin/libOrbInterface.so share/tarvolin/LNG/TRVL1.lng share/tarvolin/LNG/TRVL49.LNG \
    share/tarvolin/DOC/TRVL1.html share/tarvolin/DOC/TRVL49.html \
    share/tarvolin/bitmaps/logo.bmp \
    share/metainfo/org.tarvolin.Tarvolin.metainfo.xml share/doc/tarvolin/copyright; do
    [ -e "$PREFIX/$path" ] || fail "not installed: $path"
done
for size in 16 32 48 64 128 256; do
    [ "$(file -b "$PREFIX/share/icons/hicolor/${size}x$size/apps/tarvolin.png")" = \
        "PNG image data, $size x $size, 8-bit/color RGBA, non-interlaced" ] || fail "icon $size"
done
# The build's USB plug-in is the simulated instrument: never installed.
[ ! -e "$TREE/bin/plugins" ] || fail "plug-ins installed: $(ls -R "$TREE/bin/plugins")"
[ -z "$(find "$TREE" -name '*.bmp' -o -name LNG)" ] || fail "data installed in lib/tarvolin"
[ "$(readlink "$PREFIX/bin/tarvolin")" = ../lib/tarvolin/bin/Tarvolin ] || fail "bin/tarvolin link"
[ "$(readlink "$PREFIX/bin/tarvolin-probe")" = ../lib/tarvolin/bin/tarvolin-probe ] ||
    fail "bin/tarvolin-probe link"
for page in tarvolin tarvolin-probe; do
    gzip -dc "$PREFIX/share/man/man1/$page.1.gz" | grep -q '^\.SH NAME' || fail "man page $page"
done
[ -s "$PREFIX/share/applications/tarvolin.desktop" ] || fail "desktop entry"
[ -s "$PREFIX/share/icons/hicolor/scalable/apps/tarvolin.svg" ] || fail "icon"
# Libraries are found beside the binaries only, wherever the tree lies.
while read -r elf; do
    runpath=$(readelf -d "$elf" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
    IFS=: read -ra entries <<<"$runpath"
    for entry in "${entries[@]}"; do
        [[ $entry == '$ORIGIN'* ]] || fail "$elf: RUNPATH $runpath"
    done
done < <(find "$TREE" -type f \( -name Tarvolin -o -name tarvolin-probe -o -name '*.so' -o -name '*.DLL' \))

# Every start connects the configured instrument: here the USB one, unplugged, so that no start
# searches (and reports) the serial ports of this machine. Written as an administrator would.
printf '[Settings]\nDeviceClass=5\n' >>"$SEED"

# A normal user: "nobody" when the test runs as root (the tree is root's), else the tree made
# read-only.
USERHOME=$TMP/home
mkdir -p "$USERHOME"
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$USERHOME"
    AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    USER_ID=65534
else
    chmod -R a-w "$PREFIX"
    AS_USER=()
    USER_ID=$(id -u)
fi
snapshot() { find "$PREFIX" -printf '%p %s %T@ %m\n' | sort; }
snapshot >"$TMP/installed"
start_xvfb
# The commands as the user starts them: by name, through PATH. No configuration folder of this
# machine: the seed must be found beside the installed tree.
RUN=("${AS_USER[@]}" env -i HOME="$USERHOME" PATH="$PREFIX/bin:/usr/bin:/bin"
    DISPLAY="$DISPLAY" LANG=C.UTF-8 XDG_CONFIG_DIRS="$TMP/no-config-dirs")
SETTINGS=$USERHOME/.config/tarvolin/Tarvolin.ini
NOWHERE=$TMP/nowhere
source "$(dirname "$0")/user_session.sh"
user_session

changed=$(diff "$TMP/installed" <(snapshot)) || fail "the installed tree changed: $changed"
echo "installed tree test passed"
