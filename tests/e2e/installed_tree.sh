#!/usr/bin/env bash
# Installs the build into a scratch prefix as a package would and runs it as a normal user who
# may not write the installed tree: the commands in bin/ start it through their links, the
# settings go to ~/.config/tarvolin/ (made from the file beside the program), a language chosen
# with -LNG holds across a restart, a settings file that cannot be made is reported, and the
# tree stays as installed.
BUILD=$1
source "$(dirname "$0")/xsession.sh"

PREFIX=$TMP/usr
TREE=$PREFIX/lib/tarvolin
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || fail "cmake --install"
for path in bin/Tarvolin bin/tarvolin-probe bin/libOrbInterface.so bin/plugins/Orb.DLL \
    bin/Tarvolin.ini LNG/TRVL1.lng LNG/TRVL49.LNG DOC/TRVL1.html DOC/TRVL49.html; do
    [ -e "$TREE/$path" ] || fail "not installed: lib/tarvolin/$path"
done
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
chmod u+w "$TREE/bin/Tarvolin.ini"
printf '[Settings]\nDeviceClass=5\n' >>"$TREE/bin/Tarvolin.ini"
chmod a-w "$TREE/bin/Tarvolin.ini"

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
# The commands as the user starts them: by name, through PATH.
RUN=("${AS_USER[@]}" env -i HOME="$USERHOME" PATH="$PREFIX/bin:/usr/bin:/bin"
    DISPLAY="$DISPLAY" LANG=C.UTF-8 TARVOLIN_ORB_ATTACHED=0)
SETTINGS=$USERHOME/.config/tarvolin/Tarvolin.ini
NOWHERE=$TMP/nowhere
source "$(dirname "$0")/user_session.sh"
user_session

changed=$(diff "$TMP/installed" <(snapshot)) || fail "the installed tree changed: $changed"
echo "installed tree test passed"
