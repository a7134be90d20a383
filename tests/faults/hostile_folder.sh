#!/usr/bin/env bash
# The real program in folders that a hostile user or a cramped system prepared: a pipe or a link
# to standard input named Winn, links planted under the names of the sound files, a file-size
# limit smaller than a sound, temporaries a killed save left, and requests to end that come
# during start-up. Each time the game starts, runs, ends by itself with status 0 when asked, and
# leaves nothing of its own behind and nothing outside its folder changed.
# usage: hostile_folder.sh ORBILLO SOUNDS_FOLDER HELD_SIGNALS_LAUNCHER
set -uo pipefail

# shellcheck source=tests/smoke/xvfb_session.sh
source "$(dirname "$0")/../smoke/xvfb_session.sh"

program=$(realpath "$1")
sounds=$(realpath "$2")
held_signals=$(realpath "$3")
work=$(mktemp -d "${TMPDIR:-/tmp}/orbillo-hostile.XXXXXX")
game_pid=
holder_pid=
cleanup() {
    # Only a failed case gets here with the game alive.
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    [ -n "$holder_pid" ] && kill -KILL "$holder_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/faults/fault_cases.sh
source "$(dirname "$0")/fault_cases.sh"

# Starts the game in the background (through $launcher, if set) and sets game_pid to the
# game's own id, once it has replaced the shell that started it.
start_game() {
    own_env
    (cd "$folder/game" &&
        exec env "${OWN_ENV[@]}" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
            ${launcher:-} "$folder/game/orbillo" >"$folder/log" 2>&1 <"${stdin_from:-/dev/null}") &
    game_pid=$!
    local _
    for _ in $(seq 1 600); do
        [ "$(readlink "/proc/$game_pid/exe" 2>/dev/null)" = "$folder/game/orbillo" ] && return 0
        process_ended "$game_pid" && return 0
        sleep 0.01
    done
}

# The run is under way once it holds the folder's lock, the last step of its start-up.
wait_running() {
    local _
    for _ in $(seq 1 600); do
        lock_held_by "$folder/game" "$game_pid" && return 0
        process_ended "$game_pid" && break
        sleep 0.1
    done
    if process_ended "$game_pid"; then
        wait "$game_pid"
        local status=$?
        game_pid=
        fail "the game ended during start-up (status $status)"
        return 1
    fi
    # Hung: it must not outlive its case.
    kill -KILL "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=
    fail "the game did not finish its start-up within a minute"
}

# Asks the game to end with signal $1 and expects it to end by itself with status 0.
end_game() {
    kill "-$1" "$game_pid" 2>/dev/null
    local status
    if ! wait_for_end "$game_pid" 60; then
        kill -KILL "$game_pid"
        wait "$game_pid" 2>/dev/null
        game_pid=
        fail "the game did not end after SIG$1"
        return 1
    fi
    wait "$game_pid"
    status=$?
    game_pid=
    [ "$status" -eq 0 ] || { fail "status $status after SIG$1"; return 1; }
}

# Nothing of the run is left in the game's folder but what a case put there.
nothing_made_left() {
    local left
    left=$(cd "$folder/game" && ls -A | grep -vxF -e orbillo -e log "$@")
    [ -z "$left" ] || fail "left behind: $(echo $left)"
    return 0
}

new_case "a named pipe called Winn"
mkfifo "$folder/game/Winn"
start_game
wait_running && end_game TERM
[ -p "$folder/game/Winn" ] || fail "Winn is no longer the pipe it was"
nothing_made_left -e Winn

new_case "a link to standard input called Winn"
mkfifo "$folder/stdin"
# A writer that never writes holds the pipe open: reading it would wait for ever.
sleep 1000 >"$folder/stdin" &
holder_pid=$!
ln -s /dev/stdin "$folder/game/Winn"
stdin_from="$folder/stdin" start_game
wait_running && end_game INT
kill "$holder_pid" 2>/dev/null
holder_pid=
nothing_made_left -e Winn

new_case "links planted under the names of the sound files"
echo "precious" >"$folder/elsewhere/precious"
for made in Zuviz.mid J.wav N.wav D.wav; do ln -s ../elsewhere/precious "$folder/game/$made"; done
ln -s ../elsewhere/not-there "$folder/game/C.wav"
start_game
if wait_running; then
    for made in J.wav N.wav D.wav C.wav; do
        [ -f "$folder/game/$made" ] && [ ! -L "$folder/game/$made" ] || fail "$made is not a file of its own"
    done
    end_game TERM
fi
[ "$(cat "$folder/elsewhere/precious")" = precious ] || fail "the file behind the links was written"
[ -e "$folder/elsewhere/not-there" ] && fail "a file was made where a dangling link pointed"
nothing_made_left

new_case "a file-size limit smaller than the fanfare"
launcher="prlimit --fsize=2100 --" start_game
if wait_running; then
    # The fanfare (3280 bytes) is silent; every sound that fits is written whole.
    [ -e "$folder/game/C.wav" ] && fail "a cut-off C.wav was left"
    cmp -s "$folder/game/J.wav" "$sounds/JUMP.wav" || fail "J.wav is not the click"
    cmp -s "$folder/game/N.wav" "$sounds/NONO.wav" || fail "N.wav is not the refusal"
    end_game TERM
fi
nothing_made_left

new_case "temporaries of a killed save beside the list"
touch "$folder/game/Winn.Ab12Cd.tmp" "$folder/game/J.wav.x9Y8z7.tmp" "$folder/game/Winn.backup"
mkdir "$folder/game/Winn.Qq11Ww.tmp"
start_game
wait_running && end_game TERM
for stale in Winn.Ab12Cd.tmp J.wav.x9Y8z7.tmp; do
    [ -e "$folder/game/$stale" ] && fail "$stale is still there"
done
[ -f "$folder/game/Winn.backup" ] || fail "the player's Winn.backup was removed"
[ -d "$folder/game/Winn.Qq11Ww.tmp" ] || fail "a folder of a temporary's name was removed"
nothing_made_left -e Winn.backup -e Winn.Qq11Ww.tmp

# Requests to end that come during start-up: at once, before the program's main could take
# them (the launcher holds them blocked until then, as the loader's time does), and a little
# later.
for sig in TERM INT HUP; do
    for delay in 0 0.05 0.3; do
        new_case "SIG$sig $delay s after the start"
        launcher=$held_signals start_game
        sleep "$delay"
        end_game "$sig"
        nothing_made_left
    done
done

# Standard error closed by whoever started the game: descriptor 2 is /dev/null from the start,
# never a file or connection that a library opened and Qt's warnings would then be written into.
new_case "standard error closed at start"
printf '#!/bin/sh\nexec "$@" 2>&-\n' >"$work/without_stderr"
chmod +x "$work/without_stderr"
launcher=$work/without_stderr start_game
if wait_running; then
    error_file=$(readlink "/proc/$game_pid/fd/2")
    [ "$error_file" = /dev/null ] || fail "descriptor 2 is $error_file"
    end_game TERM
fi
nothing_made_left

end_cases "every hostile folder held"
