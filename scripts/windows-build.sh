#!/usr/bin/env bash
# Cross-builds Orbillo for 64-bit Windows in build-windows/ (MinGW-w64, against the libraries
# scripts/windows-deps.sh builds into its cache): orbillo.exe, orbillo-sim.exe and the tests that
# run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(bash scripts/windows-deps.sh)
# The cache is outside the tree, so the build folder names it; a new prefix configures anew.
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DORBILLO_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/wine-run.sh" \
  -DORBILLO_BUILD_BENCHMARKS=OFF -DORBILLO_BUILD_TOOLS=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="${ORBILLO_WERROR:-0}" "$@"
cmake --build build-windows --parallel
