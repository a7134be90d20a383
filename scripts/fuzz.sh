#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each one. CI runs a short, fixed number of runs:  scripts/fuzz.sh
# Longer by hand, for as many seconds each as you like:     scripts/fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-}"
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DORBILLO_FUZZ=ON -DORBILLO_BUILD_GUI=OFF \
  -DORBILLO_BUILD_TESTS=OFF -DORBILLO_BUILD_BENCHMARKS=OFF -DORBILLO_BUILD_TOOLS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake --build "$build" --target winners_file_fuzz game_events_fuzz
for target in winners_file_fuzz game_events_fuzz; do
  corpus="tests/fuzz/corpus/${target%_fuzz}"
  work="$build/corpus/$target"
  mkdir -p "$work"
  if [ -n "$seconds" ]; then
    limit=(-max_total_time="$seconds")
  else
    limit=(-runs=20000)
  fi
  echo "== $target"
  "$build/tests/fuzz/$target" "${limit[@]}" -max_len=4096 -print_final_stats=1 "$work" "$corpus"
done
