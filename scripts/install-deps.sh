#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Orbillo needs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libsdl2-dev libvorbis-dev
  fonts-liberation
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick sox libx11-dev libxcb1-dev
  dbus-daemon dbus-bin at-spi2-core python3 python3-pyatspi gir1.2-atspi-2.0
  weston qt6-wayland
  clang libclang-rt-14-dev clang-format-14
  dpkg-dev debhelper file lintian man-db
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
