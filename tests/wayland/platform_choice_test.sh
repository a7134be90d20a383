#!/usr/bin/env bash
# Which window system the real program runs on, with an X server and a Wayland compositor both
# there, as on a Wayland desktop with XWayland: X11 unless the player named a platform, and
# Wayland when the X display named does not answer. Each run shows its main window and ends
# with status 0.
# usage: platform_choice_test.sh ORBILLO SCREEN_PROBE WAYLAND_PLUGIN OUTPUT_FOLDER
#        (exit 77: weston, the plugin or the X tools missing)
set -uo pipefail

game_binary=$1
probe=$2
plugin=$3
out=$4
title="Orbillo 2.00"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/wayland/weston_session.sh
source "$here/weston_session.sh"

skip_when_missing "$(weston_missing_tools "$plugin")$(xvfb_missing_tools)"

game_pid=
folder=
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    stop_weston
    stop_xvfb
    [ -n "$folder" ] && rm -rf "$folder"
    [ -n "${XDG_RUNTIME_DIR_PRIVATE:-}" ] && rm -rf "$XDG_RUNTIME_DIR_PRIVATE"
}
trap cleanup EXIT


# A display number that no X server of this machine holds.
unused_display() {
    local n
    for n in $(seq 150 199); do
        [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ] || {
            echo ":$n"
            return 0
        }
    done
    return 1
}

mkdir -p "$out" && rm -f "$out"/*.png
prepare_runtime_dir || fail "no runtime folder"
start_xvfb || fail "no X server"
start_weston || fail "no weston"
x_display=$DISPLAY
dead_display=$(unused_display) || fail "no unused display number"
step "X server on $x_display, headless weston on $WESTON_SOCKET"

folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
GAME_LOG=$folder/log

# Each row: its name, the platform expected, then the game's variables and arguments up to "--".
run_row() {
    local name=$1 expected=$2 args=()
    shift 2
    GAME_ENV=()
    while [ "$1" != -- ]; do
        GAME_ENV+=("$1")
        shift
    done
    shift
    args=("$@")
    step "$name"
    start_game "$folder/log" "$folder/orbillo" "${args[@]}"
    game_pid=$STARTED_PID
    platform=$(wait_for_platform "$game_pid" 30)
    [ "$platform" = "$expected" ] || fail "$name: the game runs on $platform, not $expected"
    if [ "$expected" = xcb ]; then
        wait_for_window "$title" 60 "$game_pid" >/dev/null ||
            fail "$name: no window titled '$title' on $x_display"
    else
        wait_for_board_on_weston "$game_pid" "$probe" 60 "$out/$expected.png" >/dev/null ||
            fail "$name: no board on weston (see $out/$expected.png)"
    fi
    end_game "$game_pid" || fail "$name: the game did not end when asked"
    game_pid=
    [ "$GAME_STATUS" -eq 0 ] || fail "$name: the game ended with status $GAME_STATUS"
    step "  on $platform, its window shown, ended with status 0"
}

run_row "a Wayland desktop with XWayland, no platform named" xcb \
    "DISPLAY=$x_display" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE --
run_row "Wayland named in QT_QPA_PLATFORM" wayland \
    "DISPLAY=$x_display" XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland --
run_row "Wayland named by -platform" wayland \
    "DISPLAY=$x_display" XDG_SESSION_TYPE=wayland -- -platform wayland
run_row "an X display that does not answer" wayland \
    "DISPLAY=$dead_display" XDG_SESSION_TYPE=wayland --
echo "PASS"
