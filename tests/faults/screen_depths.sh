#!/usr/bin/env bash
# The real program on X screens of 15, 16 and 24 bits a pixel shows its board with the five balls
# of a new game. On one of 256 colours, where Qt paints nothing, it shows instead a message the X
# server draws, says why on one line of stderr, and ends with status 1 once the message is closed
# by a click, by Enter or by a request to end, having made no file and left the list as it was.
# usage: screen_depths.sh ORBILLO SCREEN_PROBE OUTPUT_FOLDER   (exit 77: tools missing)
set -uo pipefail

game_binary=$(realpath "$1")
probe=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/smoke/xvfb_session.sh
source "$here/../smoke/xvfb_session.sh"
# shellcheck source=tests/smoke/play_session.sh
source "$here/../smoke/play_session.sh"

skip_when_missing "$(xvfb_missing_tools)$(command -v convert >/dev/null || echo 'convert ')"

game_pid=
folder=
trap end_game_on_xvfb EXIT

mkdir -p "$out" && rm -f "$out"/*.png
prepare_runtime_dir || fail "no runtime folder"

# The end of a run whose status is expected to be $1.
ended_with() {
    wait_for_end "$game_pid" 30 || fail "the run did not end"
    wait "$game_pid"
    local status=$?
    game_pid=
    [ "$status" -eq "$1" ] || fail "status $status, expected $1"
}

for depth in 15 16 24; do
    XVFB_DEPTH=$depth start_xvfb || fail "no X server of $depth bits"
    step "X server of $depth bits on $DISPLAY"
    folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
    GAME_LOG=$folder/log
    start_on_display "$GAME_LOG" "$folder/orbillo"
    game_pid=$STARTED_PID
    window=$(wait_for_window "Orbillo 2.00" 30 "$game_pid") || fail "no game window at $depth bits"
    read -r wx wy ww wh < <(window_rect "$window")
    shot=$out/depth_$depth.png
    wait_for_board "$wx" "$wy" "$ww" "$wh" >/dev/null ||
        fail "no board with five balls at $depth bits (see $shot)"
    close_game "$game_pid" "$window" || fail "the run did not end at $depth bits"
    ended_with 0
    grep -q QPainter "$GAME_LOG" && fail "Qt could not paint at $depth bits"
    step "$depth bits: the board drawn, the run ended"
    rm -rf "$folder"
    folder=
    GAME_LOG=
    stop_xvfb
done

XVFB_DEPTH=8 start_xvfb || fail "no X server of 8 bits"
step "X server of 8 bits on $DISPLAY"
line="orbillo: cannot draw on this screen: it shows 256 colours (8 bits a pixel); the game needs 15 bits a pixel or more"
shot=$out/depth_8.png

# Prints the id of the message once it is up; fails as soon as the game's own window shows.
wait_for_message() {
    local deadline=$((SECONDS + 30)) id
    while ((SECONDS < deadline)); do
        process_ended "$game_pid" && return 1
        if xdotool search --onlyvisible --name '^Orbillo 2.00$' >/dev/null 2>&1; then
            import -window root "$shot"
            echo "the game's window showed on 256 colours (see $shot)" >&2
            return 1
        fi
        id=$(xdotool search --onlyvisible --name '^Orbillo$' 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# True once the screenshot shows the message's text: dark on light, neither blank nor black.
wait_for_text() {
    local deadline=$((SECONDS + 30)) x y w h light
    read -r x y w h < <(window_rect "$1")
    while ((SECONDS < deadline)); do
        import -window root "$shot" || return 1
        light=$(convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray \
            -threshold 50% -format '%[fx:mean]' info:) || return 1
        awk -v l="$light" 'BEGIN { exit !(l > 0.6 && l < 0.995) }' && return 0
        sleep 0.2
    done
    return 1
}

for close in click enter request; do
    folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
    GAME_LOG=$folder/log
    printf 'the list of an earlier run\n' >"$folder/Winn"
    touch -d '2001-02-03 04:05:06' "$folder/Winn"
    start_on_display "$GAME_LOG" "$folder/orbillo"
    game_pid=$STARTED_PID
    message=$(wait_for_message) || fail "no message titled 'Orbillo' on 256 colours"
    wait_for_text "$message" || fail "the message shows no text (see $shot)"
    case $close in
        click) xdotool mousemove --window "$message" 10 10 click 1 ;;
        # Without a window manager the keys go to the window under the pointer.
        enter) xdotool mousemove --window "$message" 10 10 key Return ;;
        request) kill -TERM "$game_pid" ;;
    esac
    ended_with 1
    [ "$(cat "$GAME_LOG")" = "$line" ] || fail "stderr is not the one line '$line'"
    made=$(find "$folder" -mindepth 1 -printf '%P\n' | sort | xargs)
    [ "$made" = "Winn log orbillo orbillo-audio.so" ] || fail "files in the game's folder: $made"
    if [ "$(cat "$folder/Winn")" != "the list of an earlier run" ] ||
        [ "$(stat -c %Y "$folder/Winn")" != "$(date -d '2001-02-03 04:05:06' +%s)" ]; then
        fail "the winners list was touched"
    fi
    step "8 bits: the message shown, closed by $close, status 1, nothing made"
    rm -rf "$folder"
    folder=
    GAME_LOG=
done
