#!/usr/bin/env bash
# The real program asked to end by SIGTERM: it ends by itself with status 0 and removes the
# sound files it made, like any close that goes ahead.
set -euo pipefail
# shellcheck source=tests/smoke/xvfb_session.sh
source "$(dirname "$0")/../smoke/xvfb_session.sh"
program="$1"
work="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$program" "$work/orbillo"
# With its sound module, so the end also finds the sound loading or loaded.
cp "$(dirname "$program")/orbillo-audio.so" "$work/"
# The test's own environment, its folder the runtime folder.
XDG_RUNTIME_DIR_PRIVATE=$work
own_env
env "${OWN_ENV[@]}" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$work/orbillo" &
pid=$!
# The effects are written during start-up; once the last one is there the game runs.
for _ in $(seq 1 300); do
  [ -f "$work/C.wav" ] && break
  sleep 0.1
done
[ -f "$work/C.wav" ] || { echo "the game never wrote its sound files"; exit 1; }
sleep 0.5
kill -TERM "$pid"
status=0
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the game did not end after SIGTERM"
  exit 1
fi
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "exit status $status after SIGTERM"; exit 1; }
left=$(ls "$work" | grep -E '\.(wav|mid)$' || true)
[ -z "$left" ] || { echo "sound files left behind: $left"; exit 1; }
echo "ended cleanly"
