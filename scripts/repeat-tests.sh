#!/usr/bin/env bash
# Runs a set of tests again and again to find the ones that fail only now and then: the tests
# whose labels match LABELS (a regular expression, as ctest -L reads it) N times one at a time,
# then M times J at a time, and with --load while a busy loop on every core keeps the machine
# loaded. Prints one line per failed test and run, then a count; exits 1 if anything failed. A
# test that fails here is a fault to find, not one to run again until it passes.
# usage: scripts/repeat-tests.sh [--serial N] [--parallel M] [--jobs J] [--load] [--build DIR]
#                                [LABELS]
#        (defaults: 20 serial, 10 parallel of 2 jobs, build/, the window tests
#        'smoke|a11y|wayland|gui')
# Each run's output is kept in DIR/repeat-tests/, named by its kind and number, and a failed
# run's screenshots beside it, since the next run writes over them.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

serial=20
parallel=10
jobs=2
load=
build=build
labels='smoke|a11y|wayland|gui'
while (($#)); do
  case "$1" in
    --serial) serial=$2; shift 2 ;;
    --parallel) parallel=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --load) load=yes; shift ;;
    --build) build=$2; shift 2 ;;
    -h | --help) sed -n '2,12s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -*) echo "unknown option $1 (see --help)" >&2; exit 2 ;;
    *) labels=$1; shift ;;
  esac
done

count=$(ctest --test-dir "$build" -N -L "$labels" | sed -n 's/^Total Tests: //p')
if [ -z "$count" ] || [ "$count" -eq 0 ]; then
  echo "no tests labelled '$labels' in $build (build it first: scripts/build.sh)" >&2
  exit 2
fi
logs=$(cd "$build" && pwd)/repeat-tests
rm -rf "$logs" && mkdir -p "$logs"

busy=()
stop_load() {
  ((${#busy[@]})) && kill "${busy[@]}" 2>/dev/null
  wait "${busy[@]}" 2>/dev/null
  busy=()
}
# The load goes with this script however it ends: done, failed or interrupted.
trap stop_load EXIT
trap 'exit 130' INT TERM
if [ -n "$load" ]; then
  for _ in $(seq 1 "$(nproc)"); do
    (while :; do :; done) &
    busy+=($!)
  done
fi

failures=0
# Runs the tests once with $1 jobs; the run is called $2 in the log's name and the lines printed.
run() {
  local jobs=$1 name=$2 log=$logs/$2.log failed
  touch "$logs/started"
  ctest --test-dir "$build" -L "$labels" -j "$jobs" --output-on-failure --timeout 600 >"$log" 2>&1
  # CTest lists each failed test as "  NUMBER - NAME (HOW)" after this line.
  failed=$(sed -n '/^The following tests FAILED:/,$s/^[[:space:]]*[0-9][0-9]* - \(.*\)$/\1/p' "$log")
  if [ -n "$failed" ]; then
    mkdir -p "$logs/$name"
    (cd "$build" && find tests -name '*.png' -newer "$logs/started" -exec cp --parents {} "$logs/$name" \;)
    while read -r line; do
      echo "FAIL $name: $line (log: $log)"
      failures=$((failures + 1))
    done <<<"$failed"
  elif ! grep -q '^100% tests passed' "$log"; then
    echo "FAIL $name: ctest did not run the tests (log: $log)"
    failures=$((failures + 1))
  fi
  echo "$name done, $failures failure(s) so far" >&2
}

echo "$count tests labelled '$labels' in $build, $serial serial and $parallel parallel runs" \
  "${load:+under a load on every core}" >&2
for i in $(seq 1 "$serial"); do run 1 "serial-$i"; done
for i in $(seq 1 "$parallel"); do run "$jobs" "parallel-$i"; done

echo "'$labels' ($count tests): $serial runs serial, $parallel with -j$jobs${load:+, under load}:" \
  "$failures failure(s)"
((failures == 0))
