#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Orbillo needs, and the
# source entries that Debian's source packages come from (SDL2's, whose audio the Linux build
# makes its own of: scripts/sdl-audio.sh); with --windows, also what cross-building it for
# Windows and testing it under Wine needs.
set -euo pipefail
windows=0
[ "${1:-}" != --windows ] || windows=1

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libsdl2-dev libpulse-dev libasound2-dev libvorbis-dev
  fonts-liberation
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick sox libx11-dev libxcb1-dev
  dbus-daemon dbus-bin at-spi2-core python3 python3-pyatspi gir1.2-atspi-2.0
  orca speech-dispatcher openbox
  weston qt6-wayland
  clang libclang-rt-14-dev clang-format-14
  dpkg-dev debhelper file lintian man-db
)
if ((windows)); then
  # The cross compilers, Wine to test under, NSIS for the installer, the fonts' twins the Windows
  # program carries (fonts-liberation2: the SIL OFL ones), and icoutils, whose icotool makes the
  # program's icon of its pictures and whose wrestool reads its resources back.
  packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 nsis
    fonts-liberation2 icoutils)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
updated=0
# apt-get source needs deb-src beside deb: the same Debian entries, as a file of our own.
deb_src=/etc/apt/sources.list.d/orbillo-deb-src.sources
if [ ! -e "$deb_src" ] && ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  sed -n 's/^Types: deb$/Types: deb-src/; /^Types: deb-src$/,/^$/p' /etc/apt/sources.list.d/debian.sources |
    "${sudo_cmd[@]}" tee "$deb_src" >/dev/null
  "${sudo_cmd[@]}" apt-get update
  updated=1
fi

if ((${#missing[@]})); then
  ((updated)) || "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
