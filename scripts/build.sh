#!/usr/bin/env bash
# Configures and builds Orbillo in build/ (Release with debug info), after installing what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
sdl_audio=$(bash scripts/sdl-audio.sh)
# CI sets ORBILLO_WERROR=1: a warning there is an error.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="${ORBILLO_WERROR:-0}" -DORBILLO_SDL_AUDIO="$sdl_audio"
cmake --build build --parallel
