#!/usr/bin/env bash
# Builds SDL2's audio alone, from Debian's own source package, as a static library for the Linux
# build's sound module, into a cache outside the tree, and prints the folder (a CMake prefix).
# Debian's libSDL2 links its video, input and audio libraries alike, some fifty: loaded with the
# sound module, they were 1.4 to 2.2 MiB of the game's memory, for a device that plays two sounds
# at once. This one speaks to PulseAudio (or PipeWire's server for PulseAudio's clients) or to
# ALSA, and loads the library of the one it speaks to only when it opens the device.
#
#   scripts/sdl-audio.sh               # prints the prefix, building it first if needed
#
# The cache is $ORBILLO_SDL_AUDIO_CACHE, else ${XDG_CACHE_HOME:-~/.cache}/orbillo/sdl-audio. A
# cache made by the same script, compiler and source version is used as it is; a build cut short
# leaves nothing that looks complete. Needs the packages of `scripts/install-deps.sh`.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/prefix-cache.sh
source scripts/prefix-cache.sh

# Without HOME, the home the user database gives (what ~ expands to then).
cache_root=${ORBILLO_SDL_AUDIO_CACHE:-${XDG_CACHE_HOME:-$(echo ~)/.cache}/orbillo/sdl-audio}
say() { printf '[sdl-audio %(%H:%M:%S)T] %s\n' -1 "$*" >&2; }

version=$(apt-cache showsrc libsdl2 | awk '/^Version:/ { print $2; exit }')
[ -n "$version" ] || {
  echo "sdl-audio: no source package libsdl2 (deb-src missing? run scripts/install-deps.sh)" >&2
  exit 1
}
# Everything that decides what the prefix holds.
key_input=$(
  cat scripts/sdl-audio.sh
  echo "libsdl2 $version"
  cc --version | head -n 1
)
cache_open "$cache_root" "$key_input"
prefix=$CACHE_PREFIX
work=$CACHE_WORK
started=$SECONDS

say "fetching libsdl2 $version"
cache_fetch "libsdl2=$version"
src=$(cache_source libsdl2)

# The audio subsystem with the events, threads and timers it starts with, and nothing a window
# or a controller needs. The disk and dummy drivers serve the tests and the benchmarks, which
# name them.
say "building libsdl2 $version, audio only"
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_AUDIO=ON -DSDL_VIDEO=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF \
  -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
  -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_DBUS=OFF -DSDL_IBUS=OFF -DSDL_LIBUDEV=OFF \
  -DSDL_X11=OFF -DSDL_WAYLAND=OFF -DSDL_KMSDRM=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF \
  -DSDL_VULKAN=OFF -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF \
  -DSDL_PULSEAUDIO=ON -DSDL_PULSEAUDIO_SHARED=ON -DSDL_ALSA=ON -DSDL_ALSA_SHARED=ON \
  -DSDL_DISKAUDIO=ON -DSDL_DUMMYAUDIO=ON -DSDL_PIPEWIRE=OFF -DSDL_JACK=OFF -DSDL_SNDIO=OFF \
  -DSDL_ESD=OFF -DSDL_ARTS=OFF -DSDL_NAS=OFF -DSDL_OSS=OFF -DSDL_LIBSAMPLERATE=OFF \
  >"$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
# Both drivers that reach a speaker, or the build would be silent on a desktop.
for driver in SDL_PULSEAUDIO_SHARED SDL_ALSA_SHARED; do
  grep -q "^--   $driver .*: ON" "$work/configure.log" || {
    echo "sdl-audio: $driver not available (its -dev package missing?)" >&2
    exit 1
  }
done
ninja -C "$work/build" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null

say "done in $((SECONDS - started)) s"
cache_close
