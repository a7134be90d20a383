#!/usr/bin/env bash
# The real program whose sound never comes back: SDL's disk driver writes into a named pipe that
# nobody reads, so opening the device waits for ever. The window closes as ever, and the run ends
# by itself soon after with status 0, the sound files it made gone, whatever its sound is doing.
# usage: hung_sound.sh ORBILLO   (exit 77: tools missing)
set -uo pipefail

game_binary=$(realpath "$1")
title="Orbillo 2.00"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/smoke/xvfb_session.sh
source "$here/../smoke/xvfb_session.sh"

skip_when_missing "$(xvfb_missing_tools)"

game_pid=
folder=
trap end_game_on_xvfb EXIT

prepare_runtime_dir || fail "no runtime folder"
start_xvfb || fail "no X server"
step "X server on $DISPLAY"
folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
GAME_LOG=$folder/log
mkfifo "$XDG_RUNTIME_DIR_PRIVATE/speaker"
start_on_display "$GAME_LOG" env SDL_AUDIODRIVER=disk \
    "SDL_DISKAUDIOFILE=$XDG_RUNTIME_DIR_PRIVATE/speaker" "$folder/orbillo"
game_pid=$STARTED_PID
window=$(wait_for_window "$title" 60 "$game_pid") || fail "no window titled '$title'"
# The device is being opened once a thread of the game waits to open the pipe.
opening=
for _ in $(seq 1 600); do
    for task in /proc/"$game_pid"/task/*; do
        grep -q fifo_open "$task/stack" 2>/dev/null && opening=yes
        [ "$(cat "$task/wchan" 2>/dev/null)" = fifo_open ] && opening=yes
    done
    [ -n "$opening" ] && break
    process_ended "$game_pid" && break
    sleep 0.1
done
[ -n "$opening" ] || fail "the game never began to open its sound device"
step "the sound device waits for a reader that never comes"

close_game "$game_pid" "$window" || fail "the run did not end after its window closed ($ESC_PRESSES presses of Esc)"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "status $status after the window closed"
for made in Zuviz.mid J.wav N.wav D.wav C.wav; do
    [ -e "$folder/$made" ] && fail "$made is still there"
done
step "the run ended after its window, its files gone"
