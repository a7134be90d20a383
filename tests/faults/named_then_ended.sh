#!/usr/bin/env bash
# The real program on a real X server, played until a line earns a place and a name is
# confirmed, then ended from outside: the run ends by itself with status 0, the name in Winn and
# the sound files it made gone, whatever the end came by.
# usage: named_then_ended.sh ORBILLO SCREEN_PROBE MODE   (exit 77: tools missing)
#        broken_pipe: standard output and error a pipe whose reader has gone, ended by SIGTERM
#        signals:     ended by SIGUSR1; then, without a name, by each other signal that would
#                     end a program that does not take it
#        swapped:     the folder renamed and a copy put under its name while the run plays; a
#                     second run plays from the copy, confirms its own name and ends, then the
#                     first ends by SIGTERM: each list and each run's files in its own folder
#        descriptors: the descriptor limit lowered below the descriptors in use while the name
#                     dialog is up, then ended by SIGTERM
set -uo pipefail

game_binary=$(realpath "$1")
probe=$(realpath "$2")
mode=$3
title="Orbillo 2.00"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/smoke/xvfb_session.sh
source "$here/../smoke/xvfb_session.sh"
# shellcheck source=tests/smoke/play_session.sh
source "$here/../smoke/play_session.sh"

skip_when_missing "$(xvfb_missing_tools)"

game_pid=
folder=
# A second run beside the first, the folder the first was moved to, and its copy.
first_pid=
moved=
copy=
cleanup() {
    # Only a failed run gets here with the game alive.
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    [ -n "$first_pid" ] && kill -KILL "$first_pid" 2>/dev/null
    stop_xvfb
    [ -n "$folder" ] && rm -rf "$folder"
    [ -n "$moved" ] && rm -rf "$moved"
    [ -n "$copy" ] && rm -rf "$copy"
    [ -n "${XDG_RUNTIME_DIR_PRIVATE:-}" ] && rm -rf "$XDG_RUNTIME_DIR_PRIVATE"
}
trap cleanup EXIT

# The name in the first row of a winners file: each character is its code plus the offset,
# half the last field of the line.
first_name() {
    awk -F, 'NR == 1 {
        half = $NF / 2
        for (i = 1; i < NF - 1; i++) {
            code = $i - half
            if (code == 0) break
            printf "%c", code
        }
    }' "$1"
}

# Starts the game from a fresh folder, its output going to descriptor $1 of this shell and the
# settings $2... added to its environment, and waits until it holds the folder's lock, the last
# step of its start-up.
start_game() {
    [ -n "$folder" ] && rm -rf "$folder"
    folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
    start_in_folder "$@"
}

# As start_game, from the game already in $folder.
start_in_folder() {
    local out=$1
    shift
    display_env
    (exec env "${DISPLAY_ENV[@]}" "$@" "$folder/orbillo" >&"$out" 2>&"$out" </dev/null) &
    game_pid=$!
    for _ in $(seq 1 600); do
        lock_held_by "$folder" "$game_pid" && return 0
        process_ended "$game_pid" && break
        sleep 0.1
    done
    if process_ended "$game_pid"; then
        wait "$game_pid"
        local status=$?
        game_pid=
        fail "the game ended during start-up with status $status"
    fi
    fail "the game did not finish its start-up within a minute"
}

# Plays the started game until its name dialog is up; sets window.
play_until_asked() {
    local board
    window=$(wait_for_window "$title" 60 "$game_pid") || fail "no window titled '$title'"
    read -r wx wy ww wh < <(window_rect "$window")
    board=$(wait_for_board "$wx" "$wy" "$ww" "$wh") || fail "no board with five balls"
    read -r left top <<<"$board"
    play_until_name_asked "$game_pid" "$window" || fail "no line made and no name asked"
    step "a line scored $MOVES_PLAYED move(s) in"
}

# Plays the started game until the name $1 (Zoe unless given) is confirmed.
confirm_name() {
    play_until_asked
    enter_name "$game_pid" "$window" "${1:-Zoe}" || fail "the name could not be entered"
    step "the name is confirmed"
}

# Sends signal $1 and expects the run to end by itself with status 0, leaving nothing it made.
end_by() {
    kill "-$1" "$game_pid" 2>/dev/null
    wait_for_end "$game_pid" 60 || fail "the game did not end within a minute of SIG$1"
    wait "$game_pid"
    local status=$?
    game_pid=
    [ "$status" -eq 0 ] || fail "status $status after SIG$1"
    local made
    for made in Zuviz.mid J.wav N.wav D.wav C.wav; do
        [ -e "$folder/$made" ] && fail "$made is still there after SIG$1"
    done
    return 0
}

# The name $1 (Zoe unless given) heads the list in $folder.
name_kept() {
    [ -f "$folder/Winn" ] || fail "no winners list was saved"
    [ "$(first_name "$folder/Winn")" = "${1:-Zoe}" ] ||
        fail "the confirmed name ${1:-Zoe} is not in the list of $folder"
}

prepare_runtime_dir || fail "no runtime folder"
start_xvfb || fail "no X server"
step "X server on $DISPLAY"
shot=$XDG_RUNTIME_DIR_PRIVATE/board.png

case $mode in
broken_pipe)
    # A pipe whose only reader is gone before the game writes a byte, as in `orbillo | head -c0`:
    # the read end is opened first, so that opening the write end does not wait, then closed.
    mkfifo "$XDG_RUNTIME_DIR_PRIVATE/out"
    exec 7<>"$XDG_RUNTIME_DIR_PRIVATE/out" 8>"$XDG_RUNTIME_DIR_PRIVATE/out"
    exec 7<&-
    # Qt tells what its X11 plugin does, from the first moment and at every window: lines that
    # go nowhere.
    start_game 8 'QT_LOGGING_RULES=qt.qpa.*=true'
    exec 8>&-
    step "started with its output on a pipe nobody reads"
    confirm_name
    end_by TERM
    name_kept
    ;;
signals)
    GAME_LOG=$XDG_RUNTIME_DIR_PRIVATE/log
    exec 8>"$GAME_LOG"
    start_game 8
    confirm_name
    end_by USR1
    name_kept
    step "SIGUSR1 kept the name"
    # No other program on the desktop sends these by chance; whoever does wants the run to end,
    # and it ends as asked. SIGQUIT asks for a core dump, and the faults' signals tell a fault.
    for sig in USR2 VTALRM PROF XCPU IO PWR STKFLT RTMIN RTMIN+5 RTMAX; do
        exec 8>"$GAME_LOG"
        start_game 8
        end_by "$sig"
        step "SIG$sig ended the run in order"
    done
    # The alarm and the file-size signal end nothing: the run goes on, and ends when asked.
    for sig in ALRM XFSZ; do
        exec 8>"$GAME_LOG"
        start_game 8
        # Sent just before a request to end: had the signal ended the run, the status would
        # be its own.
        kill "-$sig" "$game_pid"
        end_by TERM
        step "SIG$sig ended nothing"
    done
    ;;
swapped)
    GAME_LOG=$XDG_RUNTIME_DIR_PRIVATE/log
    exec 8>"$GAME_LOG" 9>"$XDG_RUNTIME_DIR_PRIVATE/second.log"
    start_game 8
    confirm_name Zoe
    # How a player updates a game unpacked in a folder of its own, while it plays.
    moved=$folder-old
    mv "$folder" "$moved" && cp -a "$moved" "$folder" || fail "cannot swap the folder"
    step "the folder moved aside and copied back under its name"
    first_pid=$game_pid
    start_in_folder 9
    step "a second run plays from the copy"
    confirm_name Max
    end_by TERM
    name_kept Max
    step "the second run kept its name in the copy"
    copy=$folder
    game_pid=$first_pid
    first_pid=
    folder=$moved
    end_by TERM
    name_kept Zoe
    folder=$copy
    name_kept Max
    step "the first run kept its name in the folder it played from"
    ;;
descriptors)
    GAME_LOG=$XDG_RUNTIME_DIR_PRIVATE/log
    exec 8>"$GAME_LOG"
    # A list of ten empty rows to start from, read at start-up: the save has a file to replace.
    folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
    for _ in $(seq 1 10); do printf '7,%.0s' $(seq 1 23) && echo 14; done >"$folder/Winn"
    start_in_folder 8
    play_until_asked
    # Below the descriptors in use: no new one can be had until the end.
    prlimit --pid "$game_pid" --nofile=12 || fail "cannot lower the descriptor limit"
    step "the descriptor limit lowered to 12"
    enter_name "$game_pid" "$window" Zoe || fail "the name could not be entered"
    step "the name is confirmed"
    end_by TERM
    name_kept
    ;;
*)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
step "every end kept what it had to"
