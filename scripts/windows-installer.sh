#!/usr/bin/env bash
# Makes the Windows installer build-windows/Orbillo-VERSION-setup.exe: the Windows build
# (scripts/windows-build.sh, which takes its arguments), its install tree in
# build-windows/installer/tree, and makensis on it. Prints the installer's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/windows-build.sh "$@"
cmake --build build-windows --target orbillo-installer
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
installer=$PWD/build-windows/Orbillo-$version-setup.exe
[ -f "$installer" ] || {
    echo "windows-installer: no $installer was made" >&2
    exit 1
}
echo "$installer"
