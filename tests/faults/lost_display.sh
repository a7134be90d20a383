#!/usr/bin/env bash
# The display goes away (an X server or a Wayland compositor that crashed, a dropped remote
# session) after a name was entered: the run ends as a close does, the name saved in Winn and
# the sound files it made removed, and says with status 1 that it did not end by choice.
# usage: lost_display.sh LOST_DISPLAY_RUN [WAYLAND_PLUGIN]   (exit 77: tools missing)
#        with the plugin, the display is a headless weston; without it, Xvfb
set -uo pipefail

run=$1
wayland_plugin=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
if [ -n "$wayland_plugin" ]; then
    # shellcheck source=tests/wayland/weston_session.sh
    source "$here/../wayland/weston_session.sh"
    skip_when_missing "$(weston_missing_tools "$wayland_plugin")"
else
    # shellcheck source=tests/smoke/xvfb_session.sh
    source "$here/../smoke/xvfb_session.sh"
    skip_when_missing "$(xvfb_missing_tools)"
fi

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

run_pid=
folder=
cleanup() {
    [ -n "$run_pid" ] && kill -KILL "$run_pid" 2>/dev/null
    if [ -n "$wayland_plugin" ]; then stop_weston; else stop_xvfb; fi
    [ -n "$folder" ] && rm -rf "$folder"
    [ -n "${XDG_RUNTIME_DIR_PRIVATE:-}" ] && rm -rf "$XDG_RUNTIME_DIR_PRIVATE"
}
trap cleanup EXIT

folder=$(mktemp -d "${TMPDIR:-/tmp}/orbillo-lost.XXXXXX") || fail "no folder"
GAME_LOG=$folder/log
prepare_runtime_dir || fail "no runtime folder"
if [ -n "$wayland_plugin" ]; then
    start_weston || fail "no weston"
    step "headless weston on $WESTON_SOCKET"
    GAME_ENV=(QT_QPA_PLATFORM=wayland)
    start_game "$GAME_LOG" "$run" "$folder"
else
    start_xvfb || fail "no X server"
    step "X server on $DISPLAY"
    start_on_display "$GAME_LOG" "$run" "$folder"
fi
run_pid=$STARTED_PID
for _ in $(seq 1 600); do
    grep -qx named "$GAME_LOG" && break
    process_ended "$run_pid" && break
    sleep 0.1
done
grep -qx named "$GAME_LOG" || fail "no name was entered"
for made in J.wav N.wav D.wav C.wav; do
    [ -f "$folder/$made" ] || fail "$made was not made"
done
step "a name entered in run $run_pid"

if [ -n "$wayland_plugin" ]; then
    kill -KILL "$WESTON_PID"
    wait "$WESTON_PID" 2>/dev/null
    WESTON_PID=
else
    kill -KILL "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
fi
wait_for_end "$run_pid" 60 || fail "the run did not end when its display went away"
wait "$run_pid"
status=$?
run_pid=
step "the display is gone, the run ended with status $status"

[ "$status" -eq 1 ] || fail "status $status, not 1"
grep -q "connection broke" "$GAME_LOG" || fail "Qt did not say the connection broke"
[ -f "$folder/Winn" ] || fail "no winners list was saved"
[ "$(first_name "$folder/Winn")" = Zoe ] || fail "the confirmed name is not in the list"
for made in Zuviz.mid J.wav N.wav D.wav C.wav; do
    [ -e "$folder/$made" ] && fail "$made is still there"
done
step "the name kept and the made files gone"
