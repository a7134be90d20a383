#!/usr/bin/env bash
# The real orbillo.exe under Wine meets a winners list that another program (a scanner, a backup,
# a cloud client) holds without sharing while the game starts, and lets go once the window is
# up: the game shows an empty list in its place and plays on; when a name is entered, the save
# keeps the held list beside the new one, byte for byte, rather than replace it.
# usage: held_list_under_wine_test.sh BUILD PROBE_EXE WINDOWS_PREFIX HOLDER_EXE OUTPUT_FOLDER
#        (exit 77: tools missing; BUILD is the Windows build, installed into the game's folder)
set -uo pipefail

build=$1
probe_exe=$2
windows_prefix=$3
holder_exe=$4
out=$5
title="Orbillo 2.00"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/smoke/xvfb_session.sh
source "$here/../smoke/xvfb_session.sh"
# shellcheck source=tests/smoke/play_session.sh
source "$here/../smoke/play_session.sh"
# shellcheck source=scripts/wine-paths.sh
source "$here/../../scripts/wine-paths.sh"
# shellcheck source=tests/windows/wine_game.sh
source "$here/wine_game.sh"

missing=$(xvfb_missing_tools)
for tool in wine wineserver cmp; do
    command -v "$tool" >/dev/null 2>&1 || missing+="$tool "
done
skip_when_missing "$missing"

game_pid=
holder_pid=
cleanup() {
    # Only a failed run gets here with a program alive; the prefix's server ends whatever of it
    # is left, and nothing else, since the prefix is this test's own.
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    [ -n "$holder_pid" ] && kill -KILL "$holder_pid" 2>/dev/null
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
    stop_xvfb
    [ -n "${XDG_RUNTIME_DIR_PRIVATE:-}" ] && rm -rf "$XDG_RUNTIME_DIR_PRIVATE"
}
trap cleanup EXIT

mkdir -p "$out" && rm -f "$out"/*.png
shot=$out/board.png
prepare_runtime_dir || fail "no runtime folder"
start_xvfb || fail "no X server"
step "X server on $DISPLAY"

make_wine_prefix
folder="$XDG_RUNTIME_DIR_PRIVATE/Orbillo"
install_windows_game "$build" "$folder" "$probe_exe" "$windows_prefix"

# The player's list: Old with 500 points, under the offset 100.
{
    printf '179,208,200'
    printf ',100%.0s' $(seq 1 19)
    printf ',600,200\r\n'
    for _ in $(seq 1 9); do
        printf '100'
        printf ',100%.0s' $(seq 1 22)
        printf ',200\r\n'
    done
} >"$folder/Winn"
cp "$folder/Winn" "$XDG_RUNTIME_DIR_PRIVATE/Winn.before"

# The other program takes the list before the game starts.
held=$XDG_RUNTIME_DIR_PRIVATE/held
let_go=$XDG_RUNTIME_DIR_PRIVATE/let-go
winn_windows=$(wine_windows_path "$folder/Winn") || fail "no Windows name for Winn"
held_windows=$(wine_windows_path "$held") || fail "no Windows name for $held"
let_go_windows=$(wine_windows_path "$let_go") || fail "no Windows name for $let_go"
(exec env WINEPREFIX="$WINEPREFIX" WINEARCH=win64 WINEDEBUG=-all \
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES" wine "$holder_exe" "$winn_windows" \
    "$held_windows" "$let_go_windows" >"$XDG_RUNTIME_DIR_PRIVATE/holder.log" 2>&1) &
holder_pid=$!
deadline=$((SECONDS + 120))
until [ -e "$held" ] || process_ended "$holder_pid" || ((SECONDS >= deadline)); do sleep 0.1; done
[ -e "$held" ] || fail "the holder never held Winn: $(cat "$XDG_RUNTIME_DIR_PRIVATE/holder.log")"
step "another program holds Winn"

GAME_LOG=$XDG_RUNTIME_DIR_PRIVATE/game.log
display_env
(cd "$XDG_RUNTIME_DIR_PRIVATE" && exec env "${DISPLAY_ENV[@]}" WINEPREFIX="$WINEPREFIX" \
    WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="$WINEDLLOVERRIDES" \
    wine "$folder/orbillo.exe" >"$GAME_LOG" 2>&1) &
game_pid=$!
window=$(wait_for_window "$title" 120 "$game_pid") || {
    process_ended "$game_pid" && fail "the game ended before its window showed"
    fail "no window titled '$title' within 120 s"
}
read -r wx wy ww wh < <(window_rect "$window")
# The list is read before the window shows: once the board is drawn, the hold may end.
board=$(wait_for_board "$wx" "$wy" "$ww" "$wh") || fail "no board with the five balls of a new game (see $shot)"
read -r left top <<<"$board"
step "the game plays while Winn is held"

touch "$let_go"
wait_for_end "$holder_pid" 60 || fail "the holder did not let go"
wait "$holder_pid"
status=$?
holder_pid=
[ "$status" -eq 0 ] || fail "the holder ended with status $status"
step "the other program let go of Winn"

play_until_name_asked "$game_pid" "$window" || fail "no line made and no name asked (see $shot)"
step "a line scored $MOVES_PLAYED move(s) in; the name dialog is up"
enter_name "$game_pid" "$window" Wine || fail "the name could not be entered"
close_after_congratulation "$game_pid" "$window" ||
    fail "the game did not end (Esc pressed $ESC_PRESSES times, congratulation clicked away: $CLICKED_AWAY)"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
step "closed after $ESC_PRESSES Esc press(es)"

[ -e "$folder/Winn.unreadable-1" ] || fail "the held list was not kept aside"
cmp -s "$folder/Winn.unreadable-1" "$XDG_RUNTIME_DIR_PRIVATE/Winn.before" ||
    fail "the copy kept aside is not the held list"
if [ ! -s "$folder/Winn" ] || cmp -s "$folder/Winn" "$XDG_RUNTIME_DIR_PRIVATE/Winn.before"; then
    fail "no new list was saved beside the one kept aside"
fi
step "the held list is kept as Winn.unreadable-1, the new one saved as Winn"
echo "PASS"
