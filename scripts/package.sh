#!/usr/bin/env bash
# Makes the Debian package orbillo_VERSION_ARCH.deb in build-deb/ (or the folder given), after
# installing what it needs, and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
build=${1:-build-deb}
bash scripts/install-deps.sh

# Debian's own compiler and linker flags, hardening included, as a package built by
# dpkg-buildpackage gets them. CMake reads no CPPFLAGS, so they go with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# Debian's layout for games: the program in /usr/games, everything else where it goes in any
# install. The game's pictures and sounds are inside the program, so there is nothing for
# /usr/share/games. RelWithDebInfo keeps the optimisation and NDEBUG that the tests ran with;
# cpack strips the program.
cmake -S "$source" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games \
  -DORBILLO_DEBIAN_PACKAGE=ON \
  -DORBILLO_BUILD_TESTS=OFF \
  -DORBILLO_BUILD_BENCHMARKS=OFF \
  -DORBILLO_BUILD_TOOLS=OFF
cmake --build "$build" --parallel
(cd "$build" && cpack -G DEB)

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
package="$build/orbillo_${version}_$(dpkg --print-architecture).deb"
[ -f "$package" ] || {
  echo "cpack made no $package" >&2
  exit 1
}
echo "$package"
