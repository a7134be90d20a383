#!/usr/bin/env bash
# The real program as a blind player meets it: on a desktop of the test's own (X server, session
# and accessibility buses, openbox, speech-dispatcher into a null sound device), with Orca, the
# screen reader Debian ships, whose debug log says what it speaks. A whole game is played by keys
# alone and every step is checked against what Orca said (orca_plays.py); the transcript is kept.
# usage: orca_game_test.sh ORBILLO OUTPUT_FOLDER   (exit 77: tools missing)
set -uo pipefail

game_binary=$1
out=$2
title="Orbillo 2.00"
here=$(cd "$(dirname "$0")" && pwd)
ORCA_HERE=$here
# shellcheck source=tests/smoke/xvfb_session.sh
source "$here/../smoke/xvfb_session.sh"
# shellcheck source=tests/a11y/orca_session.sh
source "$here/orca_session.sh"

skip_when_missing "$(xvfb_missing_tools)$(orca_missing_tools)"

folder=
cleanup() {
    [ -n "${ORCA_LOG:-}" ] && [ -f "$ORCA_LOG" ] && cp "$ORCA_LOG" "$out/orca-debug.log"
    stop_orca_session
    [ -n "$folder" ] && rm -rf "$folder"
    [ -n "${XDG_RUNTIME_DIR_PRIVATE:-}" ] && rm -rf "$XDG_RUNTIME_DIR_PRIVATE"
}
trap cleanup EXIT

mkdir -p "$out" && rm -f "$out"/*
start_orca_session || fail "the desktop or Orca did not start"
step "Orca is on, on $DISPLAY"

folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
GAME_LOG=$folder/log
start_in_session "$GAME_LOG" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$folder/orbillo"
game_pid=$STARTED_PID
wait_for_window "$title" 30 "$game_pid" >/dev/null || fail "no window titled '$title' within 30 s"
step "the game is up"

run_in_session /usr/bin/python3 "$here/orca_plays.py" "$ORCA_LOG" "$out/transcript.txt" ||
    fail "what Orca said was not what a blind player needs (transcript in $out)"
process_ended "$game_pid" && fail "the game ended while it was played"
echo "PASS"
