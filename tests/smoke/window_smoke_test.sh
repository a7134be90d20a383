#!/usr/bin/env bash
# The real program on a real X server: its window appears, of the desktop entry's class, with five
# balls on the board, a clicked ball bounces, and Esc ends the run cleanly, leaving none of the
# files it made behind.
# usage: window_smoke_test.sh ORBILLO SCREEN_PROBE OUTPUT_FOLDER   (exit 77: tools missing)
set -uo pipefail

game_binary=$1
probe=$2
out=$3
title="Orbillo 2.00"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/smoke/xvfb_session.sh
source "$here/xvfb_session.sh"

skip_when_missing "$(xvfb_missing_tools)"

game_pid=
folder=
trap end_game_on_xvfb EXIT


mkdir -p "$out" && rm -f "$out"/*.png
prepare_runtime_dir || fail "no runtime folder"
start_xvfb || fail "no X server"
step "X server on $DISPLAY"

folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
GAME_LOG=$folder/log
start_on_display "$folder/log" "$folder/orbillo"
game_pid=$STARTED_PID

window=$(wait_for_window "$title" 30 "$game_pid") || {
    process_ended "$game_pid" && fail "the game ended before its window showed"
    fail "no window titled '$title' within 30 s"
}
read -r wx wy ww wh < <(window_rect "$window")
step "window $window at $wx,$wy size ${ww}x${wh}"
# A desktop matches the window to its menu entry and icon by the entry's id: the class of
# WM_CLASS, after the instance (the program's name).
wm_class=$(xprop -id "$window" WM_CLASS) || fail "xprop could not read the window's WM_CLASS"
[ "$wm_class" = 'WM_CLASS(STRING) = "orbillo", "io.orbillo.Orbillo"' ] ||
    fail "the window's class is not the desktop entry's id: $wm_class"

# The first frames may reach the screen a little after the window is mapped; the board is
# read once two screenshots in a row show it with the same balls.
shot=$out/board.png
previous=none
balls=
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)); do
    import -window root "$shot" || fail "import could not take a screenshot"
    if board=$("$probe" board "$shot" "$wx" "$wy" "$ww" "$wh" 2>/dev/null); then
        read -r left top <<<"$board"
        balls=$("$probe" balls "$shot" "$left" "$top")
        [ "$balls" = "$previous" ] && break
        previous=$balls
    fi
    sleep 0.2
done
[ -n "${left:-}" ] || fail "no board of 9 x 9 squares in the window (see $shot)"
step "board at $left,$top; balls on squares: $balls"

# The board fills the client area's bottom-left corner: its left edge is the window's, and its
# last row ends where the window ends.
[ "$left" -eq "$wx" ] || fail "board's left edge $left is not the window's $wx"
[ $((top + 9 * 41)) -eq $((wy + wh)) ] || fail "board ends at $((top + 9 * 41)), window at $((wy + wh))"

read -ra ball_list <<<"$balls"
[ "${#ball_list[@]}" -eq 5 ] || fail "expected 5 balls at the start, saw ${#ball_list[@]} (see $shot)"

# A selected ball alternates a lifted and a squashed picture, both unlike the ball at rest.
square=${ball_list[0]}
rest=$("$probe" square "$shot" "$left" "$top" "$square")
xdotool mousemove $((left + (square % 9) * 41 + 20)) $((top + (square / 9) * 41 + 20)) click 1
declare -A frames=()
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)) && ((${#frames[@]} < 2)); do
    import -window root "$out/bounce.png" || fail "import could not take a screenshot"
    frame=$("$probe" square "$out/bounce.png" "$left" "$top" "$square")
    if [ "$frame" != "$rest" ] && [ -z "${frames[$frame]:-}" ]; then
        frames[$frame]=1
        cp "$out/bounce.png" "$out/bounce-${#frames[@]}.png"
    fi
done
((${#frames[@]} >= 2)) ||
    fail "the ball on square $square showed ${#frames[@]} bounce picture(s) in 30 s, not 2"
step "ball on square $square bounces: ${#frames[@]} pictures besides the one at rest"

close_game "$game_pid" "$window" || fail "the game did not end after 40 Esc presses"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
step "closed with status 0 after $ESC_PRESSES Esc press(es)"

for made in Zuviz.mid J.wav N.wav D.wav C.wav; do
    [ -e "$folder/$made" ] && fail "$made is still in the program folder after the end"
done
echo "PASS"
