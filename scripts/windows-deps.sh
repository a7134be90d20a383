#!/usr/bin/env bash
# Builds what the Windows build of Orbillo links (Qt 6, SDL2, libogg, libvorbis) for 64-bit
# Windows with MinGW-w64, from Debian's own source packages, into a cache outside the tree, and
# prints the folder. A cache made by the same script, toolchain file and source versions is used
# as it is; a build cut short leaves nothing that looks complete.
#
#   scripts/windows-deps.sh            # prints the prefix, building it first if needed
#
# The cache is $ORBILLO_WINDOWS_CACHE, else ${XDG_CACHE_HOME:-~/.cache}/orbillo/windows-deps.
# Needs the packages of `scripts/install-deps.sh --windows`, which it installs.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD
# shellcheck source=scripts/prefix-cache.sh
source scripts/prefix-cache.sh

bash scripts/install-deps.sh --windows >&2

triplet=x86_64-w64-mingw32
jobs=$(nproc)
# Without HOME, the home the user database gives (what ~ expands to then).
cache_root=${ORBILLO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$(echo ~)/.cache}/orbillo/windows-deps}
sources=(qt6-base libsdl2 libogg libvorbis)

say() { printf '[windows-deps %(%H:%M:%S)T] %s\n' -1 "$*" >&2; }

source_version() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2; exit }'
}

# Everything that decides what the prefix holds.
key_input=$(
  cat scripts/windows-deps.sh cmake/mingw-w64.cmake
  for s in "${sources[@]}"; do echo "$s $(source_version "$s")"; done
  "$triplet-g++-posix" --version | head -n 1
)
for s in "${sources[@]}"; do
  [ -n "$(source_version "$s")" ] || {
    echo "windows-deps: no source package $s (deb-src missing?)" >&2
    exit 1
  }
done

cache_open "$cache_root" "$key_input"
work=$CACHE_WORK
stage=$CACHE_PREFIX
started=$SECONDS

say "fetching ${sources[*]}"
cache_fetch "${sources[@]}"

# Autotools libraries: shared DLLs beside the program, as Windows programs ship them.
autotools() {
  local name=$1
  shift
  local dir
  dir=$(cache_source "$name")
  say "building $name"
  mkdir -p "$work/build-$name"
  (
    cd "$work/build-$name"
    CC=$triplet-gcc-posix CXX=$triplet-g++-posix \
      PKG_CONFIG_LIBDIR=$stage/lib/pkgconfig PKG_CONFIG_PATH= \
      CPPFLAGS="-I$stage/include" LDFLAGS="-L$stage/lib" \
      "$dir/configure" --host=$triplet --prefix="$stage" --enable-shared --disable-static "$@" \
      >configure.log 2>&1 || { tail -n 40 configure.log >&2; exit 1; }
    make -j"$jobs" >make.log 2>&1 || { tail -n 40 make.log >&2; exit 1; }
    make install >install.log 2>&1
  )
}

autotools libogg
autotools libvorbis --disable-docs --disable-examples --disable-oggtest
autotools libsdl2 --disable-video-opengl --disable-video-vulkan --disable-render-d3d

say "configuring Qt"
qt_src=$(cache_source qt6-base)
# Only what the game and its tests use: Core, Gui, Widgets, Test and the windows platform
# plugin; the third-party libraries Qt bundles, not the build machine's. Debian's source lacks
# the wintab headers (tablet events), and the windows plugin wants the DirectWrite font database
# of direct2d unless directwrite3 is off too.
PKG_CONFIG_LIBDIR=/nonexistent cmake -G Ninja -S "$qt_src" -B "$work/build-qt" \
  -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/mingw-w64.cmake" -DORBILLO_WINDOWS_PREFIX="$stage" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_BUILD_TYPE=Release \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
  -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
  -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_pkg_config=OFF -DFEATURE_androiddeployqt=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
  >"$work/qt-configure.log" 2>&1 || { tail -n 60 "$work/qt-configure.log" >&2; exit 1; }
say "building Qt"
ninja -C "$work/build-qt" -j"$jobs" >"$work/qt-build.log" 2>&1 ||
  { tail -n 60 "$work/qt-build.log" >&2; exit 1; }
cmake --install "$work/build-qt" >/dev/null

# The licences that go with the libraries into a Windows install, from the sources they were built
# from (only here are the sources at hand), under share/licenses/NAME/, each as a .txt that a
# player's editor opens, beside a note of the Debian source package and version they came from.
licences_of() {
  local name=$1 source=$2 to
  to=$stage/share/licenses/$name
  mkdir -p "$to"
  printf '%s\n' "Built for Windows, with nothing changed, from Debian's source package $source," \
    "version $(source_version "$source"): apt-get source $source=$(source_version "$source")" \
    >"$to/SOURCE.txt"
}
# Copies a source's file $1 into the licences of $2 as $3 (a folder inside may be named).
licence() {
  local to=$stage/share/licenses/$2/$3
  mkdir -p "$(dirname "$to")" && cp "$1" "$to"
}
say "collecting the licences"
rm -rf "$stage/share/licenses"
sdl_src=$(cache_source libsdl2)
licences_of SDL2 libsdl2
licence "$sdl_src/LICENSE.txt" SDL2 LICENSE.txt
# Built into SDL2.dll on Windows: the game controller code and the YUV conversion.
licence "$sdl_src/src/hidapi/LICENSE.txt" SDL2 hidapi/LICENSE.txt
licence "$sdl_src/src/hidapi/LICENSE-bsd.txt" SDL2 hidapi/LICENSE-bsd.txt
licence "$sdl_src/src/video/yuv2rgb/LICENSE" SDL2 yuv2rgb/LICENSE.txt
for name in libogg libvorbis; do
  licences_of $name $name
  licence "$(cache_source $name)/COPYING" $name COPYING.txt
done
# Qt is used under the LGPL 3, which adds its permissions to the GPL 3. Of the code Qt bundles,
# what goes into Core, Gui, Widgets and the windows plugin on Windows; not what serves other
# platforms (android, forkfd, wasm, xcb, pixman's ARM code), nor Vulkan, networking or the JPEG
# plugin, none of which is built or shipped. md4, md5 and sha1 are in the public domain.
licences_of Qt qt6-base
licence "$qt_src/LICENSES/LGPL-3.0-only.txt" Qt LGPL-3.0-only.txt
licence "$qt_src/LICENSES/GPL-3.0-only.txt" Qt GPL-3.0-only.txt
for part in blake2 double-conversion easing freetype harfbuzz-ng icc libpng md4c pcre2 rfc6234 \
  sha3 tinycbor zlib; do
  found=0
  while IFS= read -r file; do
    name=$(basename "$file")
    [[ $name == *.txt ]] || name+=.txt
    licence "$file" Qt "3rdparty/$part/$name"
    found=1
  done < <(find "$qt_src/src/3rdparty/$part" -maxdepth 1 -type f \
    \( -iname '*licen[cs]e*' -o -iname 'copying*' \) | sort)
  ((found)) || {
    echo "windows-deps: no licence of Qt's bundled $part" >&2
    exit 1
  }
done

say "done in $((SECONDS - started)) s on $jobs cores"
cache_close
