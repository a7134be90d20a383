#!/usr/bin/env bash
# Copies of the program file in one folder (a copy under another name, a hard link) are one
# game: while the first runs, each other one shows the already-open notice and ends when it is
# clicked, touching nothing of the first, whose files stay until its own end.
# usage: copies_in_one_folder_test.sh ORBILLO   (exit 77: tools missing)
set -uo pipefail

game_binary=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/smoke/xvfb_session.sh
source "$here/xvfb_session.sh"

skip_when_missing "$(xvfb_missing_tools)"

first_pid=
other_pid=
folder=
cleanup() {
    [ -n "$first_pid" ] && kill -KILL "$first_pid" 2>/dev/null
    [ -n "$other_pid" ] && kill -KILL "$other_pid" 2>/dev/null
    stop_xvfb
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

locks() { compgen -G "$XDG_RUNTIME_DIR_PRIVATE/orbillo-*.lock" | wc -l; }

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
    [ "$(locks)" -eq 1 ] && break
    sleep 0.1
done
[ "$(locks)" -eq 1 ] || fail "the first run holds no lock"
step "first run $first_pid under way"

for other in orbillo-copy orbillo-link; do
    start_on_display "$folder/$other.log" "$folder/$other"
    other_pid=$STARTED_PID
    notice=$(wait_for_notice "$other_pid" 30) || fail "$other did not show the already-open notice"
    step "$other shows its notice"
    read -r nx ny _ _ < <(window_rect "$notice")
    xdotool mousemove $((nx + 139)) $((ny + 34)) click 1
    wait_for_end "$other_pid" 30 || fail "$other did not end when its notice was clicked"
    wait "$other_pid"
    status=$?
    other_pid=
    [ "$status" -eq 0 ] || fail "$other ended with status $status"
    [ "$(locks)" -eq 1 ] || fail "$other left a lock of its own"
    process_ended "$first_pid" && fail "the first run ended with $other"
    for made in J.wav N.wav D.wav C.wav; do
        [ -f "$folder/$made" ] || fail "$other removed the first run's $made"
    done
done

# Asked to end by the system, which no refusal holds up.
kill -TERM "$first_pid"
wait_for_end "$first_pid" 30 || fail "the first run did not end"
wait "$first_pid"
status=$?
first_pid=
[ "$status" -eq 0 ] || fail "the first run ended with status $status"
for made in Zuviz.mid J.wav N.wav D.wav C.wav; do
    [ -e "$folder/$made" ] && fail "$made is still there after the first run's end"
done
step "one game for every program file in the folder"
