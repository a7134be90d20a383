#!/usr/bin/env bash
# The winners window of the real program natively on Wayland, dragged with the mouse: weston
# runs inside a private X server, whose mouse and keys xdotool drives, and the game is weston's
# client alone. F8 shows the list, a press on its background hands the move to the compositor,
# the window follows the mouse, twice, and after OK the keys are the main window's again.
# usage: winners_drag_test.sh ORBILLO SCREEN_PROBE WAYLAND_PLUGIN OUTPUT_FOLDER
#        (exit 77: weston, the plugin or the X tools missing)
set -uo pipefail

game_binary=$1
probe=$2
plugin=$3
out=$4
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


# Prints where the winners window stands on the screen now, "X Y 310 382", or "none": the
# rectangle of its navy, the one colour of the window that the game shows nowhere else.
winners_now() {
    local rect w
    weston_screenshot "$out/screen.png" || return 1
    rect=$(convert "$out/screen.png" -fill black +opaque '#000080' -fill white -opaque '#000080' \
        -trim -format '%X %Y %w %h' info: 2>/dev/null | tr -d '+')
    # A screenshot without the window trims down to a single pixel.
    read -r _ _ w _ <<<"$rect"
    [ "${w:-0}" -gt 1 ] || rect=none
    echo "$rect"
}

# Waits up to 30 seconds for the winners window to be as $1 says, "none", "shown" (whole, and
# at the same place in two shots in a row) or "X Y", and prints what was seen last; a busy
# machine only takes longer.
wait_for_winners() {
    local want=$1 deadline=$((SECONDS + 30)) seen=none previous=
    while ((SECONDS < deadline)); do
        if ! seen=$(winners_now); then
            sleep 0.2
            continue
        fi
        case "$want" in
            none) [ "$seen" = none ] && break ;;
            shown) [[ "$seen" == *" 310 382" && "$seen" = "$previous" ]] && break ;;
            *) [ "$seen" = "$want 310 382" ] && break ;;
        esac
        previous=$seen
        sleep 0.2
    done
    echo "$seen"
    case "$want" in
        none) [ "$seen" = none ] ;;
        shown) [[ "$seen" == *" 310 382" ]] ;;
        *) [ "$seen" = "$want 310 382" ] ;;
    esac
}

# Drags the window standing at x, y by dx, dy with the left button, pressed on its background
# left of the title and moved in small steps, as a hand does. The game asks the compositor for
# the move when it hears of the press, which on a busy machine may come after some of the
# motion: the pointer is moved again at the end until the window stands there, and only then
# let go.
drag() {
    local x=$1 y=$2 dx=$3 dy=$4 i deadline=$((SECONDS + 30))
    local px=$((x + 30)) py=$((y + 8))
    xdotool mousemove "$px" "$py" mousedown 1
    sleep 0.3
    for i in $(seq 1 10); do
        xdotool mousemove $((px + dx * i / 10)) $((py + dy * i / 10))
        sleep 0.05
    done
    while ((SECONDS < deadline)); do
        [ "$(winners_now)" = "$((x + dx)) $((y + dy)) 310 382" ] && break
        xdotool mousemove $((px + dx + 1)) $((py + dy))
        xdotool mousemove $((px + dx)) $((py + dy))
        sleep 0.2
    done
    xdotool mouseup 1
    sleep 0.3
    # The pointer is heard of again after the drop.
    xdotool mousemove_relative 1 1
}

mkdir -p "$out" && rm -f "$out"/*.png
prepare_runtime_dir || fail "no runtime folder"
start_weston_on_x 512 384 || fail "no weston with the pointer in it"
step "weston on $WESTON_SOCKET, shown on $DISPLAY, the pointer at 512,384"

folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
GAME_LOG=$folder/log
GAME_ENV=()
start_game "$folder/log" "$folder/orbillo"
game_pid=$STARTED_PID
[ "$(wait_for_platform "$game_pid" 30)" = wayland ] || fail "the game is not on Wayland"
read -r left top < <(wait_for_board_on_weston "$game_pid" "$probe" 60 "$out/board.png") ||
    fail "no board on the screen (see $out/board.png)"
step "board at $left,$top"

# A click on the first preview box, which takes none, gives the window the keys.
xdotool mousemove $((left + 300)) $((top - 22)) click 1
sleep 0.5
xdotool key F8
seen=$(wait_for_winners shown) || fail "F8 showed no winners window of 310 x 382 (saw $seen)"
read -r wx wy ww wh <<<"$seen"
cp "$out/screen.png" "$out/shown.png"
step "winners window at $wx,$wy"

# Dragged towards the middle of the screen and halfway back, so that it stays whole on the
# screen wherever weston put it.
dx=120 dy=60
((wx > 512 - ww / 2)) && dx=-120
((wy > 384 - wh / 2)) && dy=-60
drag "$wx" "$wy" "$dx" "$dy"
seen=$(wait_for_winners "$((wx + dx)) $((wy + dy))") ||
    fail "dragged by $dx, $dy from $wx,$wy, the window stands at $seen"
cp "$out/screen.png" "$out/dragged.png"
step "dragged to $((wx + dx)),$((wy + dy))"
drag $((wx + dx)) $((wy + dy)) $((-dx / 2)) $((-dy / 2))
seen=$(wait_for_winners "$((wx + dx / 2)) $((wy + dy / 2))") ||
    fail "dragged back by $((-dx / 2)), $((-dy / 2)), the window stands at $seen"
step "dragged again to $((wx + dx / 2)),$((wy + dy / 2))"

# OK hides the list and the main window has the keys: F8 shows the list again.
xdotool mousemove $((wx + dx / 2 + 164)) $((wy + dy / 2 + 352)) click 1
wait_for_winners none >/dev/null || fail "OK did not hide the winners window"
xdotool key F8
wait_for_winners shown >/dev/null || fail "after OK, F8 did not reach the main window"
step "OK hid it and F8 brought it back"

end_game "$game_pid" || fail "the game did not end when asked"
game_pid=
[ "$GAME_STATUS" -eq 0 ] || fail "the game ended with status $GAME_STATUS"
echo "PASS"
