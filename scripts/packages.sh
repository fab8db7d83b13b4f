# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages that building, testing and packaging need; sourced by scripts/run, scripts/test
# and scripts/package.
TARVOLIN_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev fonts-dejavu-core
    libx11-dev libxtst-dev libwayland-dev libwayland-bin libxkbcommon-dev
    libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
    xvfb xterm xdotool x11-utils x11-xkb-utils xkb-data socat openbox
    sway foot
    mutter kwin-wayland dbus-daemon wayland-protocols qt6-wayland
    dpkg-dev file lintian appstream desktop-file-utils python3
)

# Installs what is missing (needs root or sudo); quiet when everything is there.
install_missing_packages() {
    local missing=()
    for p in "${TARVOLIN_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
