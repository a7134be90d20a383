#!/usr/bin/env bash
# The real program natively on Wayland, in a headless weston with no X server anywhere: it runs
# on Qt's Wayland plugin alone, its main window shows the dealt board under the desktop entry's
# id as its app id, and asked to end it ends with status 0, leaving none of the files it made
# behind.
# usage: wayland_smoke_test.sh ORBILLO SCREEN_PROBE WAYLAND_PLUGIN OUTPUT_FOLDER
#        (exit 77: weston or the plugin missing)
set -uo pipefail

game_binary=$1
probe=$2
plugin=$3
out=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/wayland/weston_session.sh
source "$here/weston_session.sh"

skip_when_missing "$(weston_missing_tools "$plugin")"

game_pid=
folder=
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    stop_weston
    [ -n "$folder" ] && rm -rf "$folder"
    [ -n "${XDG_RUNTIME_DIR_PRIVATE:-}" ] && rm -rf "$XDG_RUNTIME_DIR_PRIVATE"
}
trap cleanup EXIT


mkdir -p "$out" && rm -f "$out"/*.png
prepare_runtime_dir || fail "no runtime folder"
start_weston || fail "no weston"
step "headless weston on $WESTON_SOCKET"

folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
GAME_LOG=$folder/log
# libwayland writes every request the game makes into its log.
GAME_ENV=(WAYLAND_DEBUG=client)
start_game "$folder/log" "$folder/orbillo"
game_pid=$STARTED_PID

platform=$(wait_for_platform "$game_pid" 30) || fail "the game chose no window system"
[ "$platform" = wayland ] || fail "the game runs on $platform, not natively on Wayland"
step "running on Qt's Wayland plugin"

board=$(wait_for_board_on_weston "$game_pid" "$probe" 60 "$out/board.png") || {
    process_ended "$game_pid" && fail "the game ended before its window showed"
    fail "no board of 9 x 9 squares on the screen within 60 s (see $out/board.png)"
}
balls=$("$probe" balls "$out/board.png" $board)
read -ra ball_list <<<"$balls"
[ "${#ball_list[@]}" -eq 5 ] || fail "expected 5 balls at the start, saw ${#ball_list[@]}"
step "board at $board with balls on squares $balls"
[ "$(loaded_platform "$game_pid")" = wayland ] || fail "the X plugin was loaded as well"
# A desktop matches the window to its menu entry and icon by the entry's id.
app_id=$(grep -o -m 1 'set_app_id("[^"]*")' "$folder/log")
[ "$app_id" = 'set_app_id("io.orbillo.Orbillo")' ] ||
    fail "the window's app id is not the desktop entry's id: ${app_id:-none set}"
step "app id io.orbillo.Orbillo"

end_game "$game_pid" || fail "the game did not end when asked"
game_pid=
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
step "ended with status 0"
for made in Zuviz.mid J.wav N.wav D.wav C.wav; do
    [ -e "$folder/$made" ] && fail "$made is still in the program folder after the end"
done
echo "PASS"
