#!/usr/bin/env bash
# The real program as a screen reader and a player without a mouse meet it: under a private X
# server, session bus and accessibility bus, its tree is read with pyatspi (cells named by row,
# column and ball, the focused cell, the preview, the score) and a game is played by keys alone
# until a line scores and the name dialog is answered, each move seen in the tree and the first
# on the screen.
# usage: keyboard_tree_test.sh ORBILLO SCREEN_PROBE OUTPUT_FOLDER   (exit 77: tools missing)
set -uo pipefail

game_binary=$1
probe=$2
out=$3
title="Orbillo 2.00"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/smoke/xvfb_session.sh
source "$here/../smoke/xvfb_session.sh"

launcher=/usr/libexec/at-spi-bus-launcher
missing=$(xvfb_missing_tools)
command -v xset >/dev/null 2>&1 || missing+="xset "
command -v dbus-daemon >/dev/null 2>&1 || missing+="dbus-daemon "
[ -x "$launcher" ] || missing+="at-spi-bus-launcher "
# The system's Python, where python3-pyatspi installs; another one first on PATH may lack it.
python=
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import pyatspi' >/dev/null 2>&1; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || missing+="python3-pyatspi "
skip_when_missing "$missing"

game_pid=
bus_pid=
launcher_pid=
folder=
cleanup() {
    # SIGKILL: the end of the run is not what this test is about.
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    # The launcher takes its accessibility bus and registry down with it.
    if [ -n "$launcher_pid" ]; then
        kill "$launcher_pid" 2>/dev/null
        wait_for_end "$launcher_pid" 10 || kill -KILL "$launcher_pid" 2>/dev/null
    fi
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    stop_xvfb
    [ -n "$folder" ] && rm -rf "$folder"
    [ -n "${XDG_RUNTIME_DIR_PRIVATE:-}" ] && rm -rf "$XDG_RUNTIME_DIR_PRIVATE"
}
trap cleanup EXIT

mkdir -p "$out" && rm -f "$out"/*.png
prepare_runtime_dir || fail "no runtime folder"
start_xvfb || fail "no X server"
# A key held longer than the repeat delay, as a busy machine may hold one between xdotool's press
# and release, would be pressed twice: Space a second time on a ball just moved picks it up.
run_on_display xset r off || fail "xset could not turn the keys' repeat off"
step "X server on $DISPLAY"

# A session bus of the test's own, in its runtime folder; it tells its address once it listens.
bus="unix:path=$XDG_RUNTIME_DIR_PRIVATE/bus"
display_env
(exec env "${DISPLAY_ENV[@]}" dbus-daemon --session --nofork --address="$bus" \
    --print-address=1 >"$XDG_RUNTIME_DIR_PRIVATE/bus.address" 2>"$XDG_RUNTIME_DIR_PRIVATE/bus.log") &
bus_pid=$!
deadline=$((SECONDS + 30))
until [ -s "$XDG_RUNTIME_DIR_PRIVATE/bus.address" ]; do
    process_ended "$bus_pid" && fail "the session bus ended: $(cat "$XDG_RUNTIME_DIR_PRIVATE/bus.log")"
    ((SECONDS < deadline)) || fail "the session bus told no address"
    sleep 0.05
done
bus_env=("DBUS_SESSION_BUS_ADDRESS=$bus")

# The accessibility bus, started here rather than by the bus's activation, so that its end is
# this test's to make.
(exec env "${DISPLAY_ENV[@]}" "${bus_env[@]}" "$launcher" --launch-immediately \
    >"$XDG_RUNTIME_DIR_PRIVATE/launcher.log" 2>&1) &
launcher_pid=$!
deadline=$((SECONDS + 30))
until env "${DISPLAY_ENV[@]}" "${bus_env[@]}" dbus-send --session --print-reply \
    --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; do
    process_ended "$launcher_pid" && fail "the accessibility bus launcher ended"
    ((SECONDS < deadline)) || fail "no accessibility bus within 30 s"
    sleep 0.1
done
step "session bus and accessibility bus up"

folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
GAME_LOG=$folder/log
start_on_display "$folder/log" "${bus_env[@]}" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$folder/orbillo"
game_pid=$STARTED_PID
wait_for_window "$title" 30 "$game_pid" >/dev/null || fail "no window titled '$title' within 30 s"
step "the game is up"

env "${DISPLAY_ENV[@]}" "${bus_env[@]}" "$python" "$here/play_by_keys.py" "$probe" "$out" ||
    fail "the game read or played through the accessibility bus went wrong (screens in $out)"
echo "PASS"
