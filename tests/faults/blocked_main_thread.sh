#!/usr/bin/env bash
# The real program asked to end while its main thread cannot run: it waits for a display that
# took the connection and never answers, with standard error open or closed, for a thread that
# cannot start, or for an X reply it cannot receive for want of a file descriptor. Each time the request ends the run by itself
# with status 0, the sound files it made gone, whatever the main thread waits for.
# usage: blocked_main_thread.sh ORBILLO SILENT_DISPLAY silent|limits
#        silent: a display that never answers, asked to end by each signal
#        limits: a real Xvfb, and too little address space for a thread's stack, or too few
#        descriptors to draw the window (exit 77: no Xvfb)
set -uo pipefail

# shellcheck source=tests/smoke/xvfb_session.sh
source "$(dirname "$0")/../smoke/xvfb_session.sh"

program=$(realpath "$1")
silent_display=$(realpath "$2")
mode=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/orbillo-blocked.XXXXXX")
game_pid=
display_pid=
cleanup() {
    # Only a failed case gets here with the game alive.
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    [ -n "$display_pid" ] && kill -KILL "$display_pid" 2>/dev/null
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/faults/fault_cases.sh
source "$(dirname "$0")/fault_cases.sh"

# Starts the game on display $1 through the launcher $2 (may be empty), in the background.
start_game() {
    own_env
    (cd "$folder/game" &&
        exec env "${OWN_ENV[@]}" "DISPLAY=$1" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
            ${2:-} "$folder/game/orbillo" >"$folder/log" 2>&1 </dev/null) &
    game_pid=$!
}

# Asks the game to end with signal $1 and expects it to end by itself with status 0, leaving
# nothing of its own in its folder.
end_game() {
    kill "-$1" "$game_pid" 2>/dev/null
    if ! wait_for_end "$game_pid" 60; then
        kill -KILL "$game_pid"
        wait "$game_pid" 2>/dev/null
        game_pid=
        fail "the game did not end within a minute of SIG$1"
        return 1
    fi
    wait "$game_pid"
    local status=$?
    game_pid=
    [ "$status" -eq 0 ] || { fail "status $status after SIG$1"; return 1; }
    nothing_left
}

# Fails unless the game's folder holds nothing but the game and its log.
nothing_left() {
    local left
    left=$(cd "$folder/game" && ls -A | grep -vxF -e orbillo -e log)
    [ -z "$left" ] || { fail "left behind: $(echo $left)"; return 1; }
    # What the game said, for whoever reads the log of a run that passed.
    [ -s "$folder/log" ] && sed 's/^/  game: /' "$folder/log"
    return 0
}

# Waits up to a minute for a line matching $2 in file $1 while the game runs.
wait_for_line() {
    local _
    for _ in $(seq 1 600); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        process_ended "$game_pid" && break
        sleep 0.1
    done
    return 1
}

# True once the game's main has taken SIGTERM, blocking or catching it: before that, the signal
# would end the program loader with its default action.
main_has_begun() {
    local blocked caught
    blocked=$(awk '/^SigBlk:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null)
    caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null)
    [ -n "$blocked" ] && [ -n "$caught" ] && (((0x$blocked | 0x$caught) & 0x4000))
}

# True once the game's window is mapped on our display, drawn or not.
window_shown() {
    [ -n "$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null)" ]
}

# A launcher that runs the game with standard error closed.
printf '#!/bin/sh\nexec "$@" 2>&-\n' >"$work/without_stderr"
chmod +x "$work/without_stderr"

case $mode in
silent)
    "$silent_display" >"$work/display" &
    display_pid=$!
    number=
    for _ in $(seq 1 600); do
        read -r number <"$work/display" && break
        process_ended "$display_pid" && break
        sleep 0.1
    done
    [ -n "$number" ] || { echo "the silent display told no number"; exit 1; }
    connections=0
    for request in TERM INT HUP "TERM without_stderr"; do
        read -r sig launcher <<<"$request"
        new_case "SIG$sig while the display never answers${launcher:+ ($launcher)}"
        start_game "127.0.0.1:$number" "${launcher:+$work/$launcher}"
        # Asked once the game waits for the display's answer, which never comes.
        connections=$((connections + 1))
        if ! wait_for_line "$work/display" "^connection $connections\$"; then
            fail "the game never reached the display"
            continue
        fi
        end_game "$sig"
    done
    ;;
limits)
    skip_when_missing "$(command -v Xvfb >/dev/null || echo 'Xvfb ')"
    start_xvfb || exit 1

    # A thread's stack is as large as the stack limit, and the address space is smaller than
    # that: no thread can start, and Qt waits for ever for the session bus's thread to say it
    # has. The main thread grows its own stack within the address space.
    printf '#!/bin/sh\nexec prlimit --stack=%s --as=%s -- "$@"\n' $((2 << 30)) $((1 << 30)) \
        >"$work/no_threads"
    chmod +x "$work/no_threads"
    new_case "SIGTERM when no thread can start"
    start_game "$DISPLAY" "$work/no_threads"
    # Asked once the game's main has begun: from then on, whenever the request comes, start-up
    # never gets to the event loop that would take it.
    for _ in $(seq 1 600); do
        main_has_begun && break
        process_ended "$game_pid" && break
        sleep 0.1
    done
    if main_has_begun; then
        end_game TERM
    else
        fail "the game's main never began"
    fi

    # Ten descriptors, with none taken by whoever started the test: the window is shown, but the
    # shared-memory segment Xvfb hands over for drawing it finds no descriptor free, and the X
    # reply it came with is waited for ever. Now and then the descriptor is missed earlier, where
    # libxcb sees it: the X connection breaks, and the run ends by itself as on a lost display,
    # before it holds its folder; then there is nothing to ask, and it must have left nothing.
    cat >"$work/few_descriptors" <<'LAUNCHER'
#!/usr/bin/env bash
for fd in $(ls "/proc/$$/fd"); do [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done
exec prlimit --nofile=10 -- "$@"
LAUNCHER
    chmod +x "$work/few_descriptors"
    new_case "SIGTERM with eleven descriptors"
    start_game "$DISPLAY" "$work/few_descriptors"
    # Asked once the window is up, after the files are made: the run holds its folder by then,
    # or it waits for the first drawing before it asks for the lock. Either way what it made is
    # its own, since no other run holds the folder.
    for _ in $(seq 1 600); do
        lock_held_by "$folder/game" "$game_pid" && break
        window_shown && break
        process_ended "$game_pid" && break
        sleep 0.1
    done
    if lock_held_by "$folder/game" "$game_pid" || window_shown; then
        end_game TERM
    elif process_ended "$game_pid" && grep -q "The X11 connection broke" "$folder/log"; then
        wait "$game_pid"
        status=$?
        game_pid=
        echo "(the X connection broke during start-up: the run ended by itself, status $status)"
        [ "$status" -eq 1 ] || fail "status $status after the X connection broke"
        nothing_left
    else
        fail "the game never showed its window"
    fi
    ;;
*)
    echo "unknown mode $mode"
    exit 2
    ;;
esac

end_cases "every request ended the run"
