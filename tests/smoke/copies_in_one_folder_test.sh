#!/usr/bin/env bash
# Copies of the program file in one folder (a copy under another name, a hard link) are one
# game, whatever their environment and however the folder is reached (a link, and a bind mount
# when the test runs as root): while the first runs, each other one shows the already-open
# notice and ends when it is clicked, touching nothing of the first, whose files stay until its
# own end; one asked to end as it starts ends by itself, touching nothing either.
# usage: copies_in_one_folder_test.sh ORBILLO HELD_SIGNALS_LAUNCHER   (exit 77: tools missing)
set -uo pipefail

game_binary=$1
held_signals=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/smoke/xvfb_session.sh
source "$here/xvfb_session.sh"

skip_when_missing "$(xvfb_missing_tools)"

first_pid=
other_pid=
folder=
bound=
cleanup() {
    [ -n "$first_pid" ] && kill -KILL "$first_pid" 2>/dev/null
    [ -n "$other_pid" ] && kill -KILL "$other_pid" 2>/dev/null
    stop_xvfb
    if [ -n "$bound" ]; then
        umount "$bound" 2>/dev/null
        rmdir "$bound"
    fi
    [ -n "$folder" ] && rm -rf "$folder"
    [ -n "${XDG_RUNTIME_DIR_PRIVATE:-}" ] && rm -rf "$XDG_RUNTIME_DIR_PRIVATE"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for log in "$folder"/*.log; do
        [ -s "$log" ] && sed "s|^|  $(basename "$log"): |" "$log"
    done
    exit 1
}

# Whether the first run holds the program folder's lock.
held() { lock_held_by "$folder" "$first_pid"; }

# Waits for the other run to end by itself with status 0, the first run, its lock and its files
# as they were. $1 names the other run in a failure, $2 what was to end it.
other_ended_touching_nothing() {
    local who=$1 status made
    wait_for_end "$other_pid" 30 || fail "$who did not end $2"
    wait "$other_pid"
    status=$?
    other_pid=
    [ "$status" -eq 0 ] || fail "$who ended with status $status"
    held || fail "the first run lost its lock with $who"
    process_ended "$first_pid" && fail "the first run ended with $who"
    for made in J.wav N.wav D.wav C.wav; do
        [ -f "$folder/$made" ] || fail "$who removed the first run's $made"
    done
}

# Prints the id of a visible window of process $1 of the notice's size, 278 x 68, waiting up
# to $2 seconds; fails when the process ends first or no such window comes.
wait_for_notice() {
    local pid=$1 deadline=$((SECONDS + $2)) id w h
    while ((SECONDS < deadline)); do
        process_ended "$pid" && return 1
        for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            read -r _ _ w h < <(window_rect "$id")
            if [ "$w" = 278 ] && [ "$h" = 68 ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

prepare_runtime_dir || fail "no runtime folder"
start_xvfb || fail "no X server"
step "X server on $DISPLAY"

folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
cp "$folder/orbillo" "$folder/orbillo-copy"
ln "$folder/orbillo" "$folder/orbillo-link"

start_on_display "$folder/first.log" "$folder/orbillo"
first_pid=$STARTED_PID
window=$(wait_for_window "Orbillo 2.00" 30 "$first_pid") || fail "the first run showed no window"
# The lock is taken at the end of start-up.
for _ in $(seq 1 300); do
    held && break
    sleep 0.1
done
held || fail "the first run holds no lock"
step "first run $first_pid under way"

# Each other run in a world of its own: another runtime folder, none at all, another path.
other_runtime=$(mktemp -d "$folder/runtime.XXXXXX") || fail "no second runtime folder"
others=("orbillo-copy|env XDG_RUNTIME_DIR=$other_runtime $folder/orbillo-copy"
    "orbillo-link|env -u XDG_RUNTIME_DIR -u TMPDIR $folder/orbillo-link")
if [ "$(id -u)" -eq 0 ] && bound=$(mktemp -d "${TMPDIR:-/tmp}/orbillo-bound.XXXXXX"); then
    if mount --bind "$folder" "$bound" 2>/dev/null; then
        others+=("bind-mount|env XDG_RUNTIME_DIR=$other_runtime $bound/orbillo-copy")
    else
        rmdir "$bound"
        bound=
        step "no bind mount here: that case is left out"
    fi
fi

for entry in "${others[@]}"; do
    other=${entry%%|*}
    read -ra command <<<"${entry#*|}"
    start_on_display "$folder/$other.log" "${command[@]}"
    other_pid=$STARTED_PID
    notice=$(wait_for_notice "$other_pid" 30) || fail "$other did not show the already-open notice"
    step "$other shows its notice"
    read -r nx ny _ _ < <(window_rect "$notice")
    xdotool mousemove $((nx + 139)) $((ny + 34)) click 1
    other_ended_touching_nothing "$other" "when its notice was clicked"
done

# A copy asked to end before its main could take the request (the launcher holds it until
# then): whether the request comes before its single-instance check or during its notice, it
# ends by itself and leaves the first run's files alone.
start_on_display "$folder/early.log" "$held_signals" "$folder/orbillo-copy"
other_pid=$STARTED_PID
for _ in $(seq 1 300); do
    [ "$(readlink "/proc/$other_pid/exe" 2>/dev/null)" = "$folder/orbillo-copy" ] && break
    process_ended "$other_pid" && break
    sleep 0.01
done
kill -TERM "$other_pid"
other_ended_touching_nothing "a copy asked to end at its start" "after SIGTERM"
step "a copy asked to end at its start touched nothing"

# Asked to end by the system, which no refusal holds up.
kill -TERM "$first_pid"
wait_for_end "$first_pid" 30 || fail "the first run did not end"
wait "$first_pid"
status=$?
first_pid=
[ "$status" -eq 0 ] || fail "the first run ended with status $status"
flock -n "$folder" true || fail "the folder is still locked after the first run's end"
for made in Zuviz.mid J.wav N.wav D.wav C.wav; do
    [ -e "$folder/$made" ] && fail "$made is still there after the first run's end"
done
step "one game for every program file in the folder"
