#!/usr/bin/env bash
# The real orbillo.exe under Wine, as a Windows player meets it: copied with its libraries into a
# folder of its own whose name is not in the ANSI code page, it shows its window with five balls,
# plays its tune, bounces a clicked ball, keeps its sound files beside itself while it runs,
# closes by its Exit button and removes them; a second run plays until a line earns a place, the
# name is entered, the list saved, and a third run reads it back.
# usage: window_under_wine_test.sh BUILD PROBE_EXE WINDOWS_PREFIX OUTPUT_FOLDER
#        (exit 77: tools missing; BUILD is the Windows build, installed into the game's folder)
set -uo pipefail

build=$1
probe_exe=$2
windows_prefix=$3
out=$4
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
for tool in wine wineserver od; do
    command -v "$tool" >/dev/null 2>&1 || missing+="$tool "
done
skip_when_missing "$missing"

game_pid=
cleanup() {
    # Only a failed run gets here with the game alive; the prefix's server ends whatever of it
    # is left, and nothing else, since the prefix is this test's own.
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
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
folder="$XDG_RUNTIME_DIR_PRIVATE/Игра Orbillo"
install_windows_game "$build" "$folder" "$probe_exe" "$windows_prefix"

# The game, the test's environment and SDL's disk driver, which writes what it plays into a
# file: the tune is heard only if the program found its module and the module its libraries.
audio_windows=$(wine_windows_path "$XDG_RUNTIME_DIR_PRIVATE/audio.raw") || fail "no Windows name for the audio file"
start_game() {
    GAME_LOG=$XDG_RUNTIME_DIR_PRIVATE/game-$1.log
    display_env
    (cd "$XDG_RUNTIME_DIR_PRIVATE" && exec env "${DISPLAY_ENV[@]}" WINEPREFIX="$WINEPREFIX" \
        WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="$WINEDLLOVERRIDES" \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio_windows" \
        wine "$folder/orbillo.exe" >"$GAME_LOG" 2>&1) &
    game_pid=$!
    window=$(wait_for_window "$title" 120 "$game_pid") || {
        process_ended "$game_pid" && fail "the game ended before its window showed"
        fail "no window titled '$title' within 120 s"
    }
    read -r wx wy ww wh < <(window_rect "$window")
    step "run $1: window $window at $wx,$wy size ${ww}x${wh}"
}

# The tune's file lives about nine seconds from the tune's start; it is looked for from before
# the program starts, so that no wait of the test's own can miss it.
watch_for_tune_file() {
    (
        until [ -e "$folder/Zuviz.mid" ]; do sleep 0.05; done
        cp "$folder/Zuviz.mid" "$XDG_RUNTIME_DIR_PRIVATE/Zuviz.seen"
    ) &
    TUNE_WATCH=$!
}

# Ends the game $1 of window $2 by clicks on its Exit button, as often as it refuses (one close
# in five), each time once the window is seen to stay.
exit_by_button() {
    local pid=$1 window=$2 attempt
    EXIT_CLICKS=0
    for attempt in $(seq 1 40); do
        window_viewable "$window" || break
        xdotool mousemove $((left + 239 + 24)) $((top - 40 + 2 + 16)) click 1
        EXIT_CLICKS=$attempt
        for _ in $(seq 1 20); do
            window_viewable "$window" || break
            sleep 0.1
        done
    done
    wait_for_end "$pid" 60
}

made_files=(Zuviz.mid J.wav N.wav D.wav C.wav)
no_made_files_left() {
    local made
    for made in "${made_files[@]}"; do
        [ -e "$folder/$made" ] && fail "$made is still beside the program after the end"
    done
    return 0
}

# The first run: the window, its board, the tune, a bouncing ball, the files, the Exit button.
watch_for_tune_file
start_game 1
board=$(wait_for_board "$wx" "$wy" "$ww" "$wh") || fail "no board with the five balls of a new game (see $shot)"
read -r left top <<<"$board"
cp "$shot" "$out/first-run.png"
step "board at $left,$top with five balls: $("$probe" balls "$shot" "$left" "$top")"
for made in J.wav N.wav D.wav C.wav; do
    [ -f "$folder/$made" ] || fail "no $made beside the program while it runs"
done
deadline=$((SECONDS + 60))
until [ -e "$XDG_RUNTIME_DIR_PRIVATE/Zuviz.seen" ] || ((SECONDS >= deadline)); do sleep 0.2; done
kill "$TUNE_WATCH" 2>/dev/null
[ -s "$XDG_RUNTIME_DIR_PRIVATE/Zuviz.seen" ] || fail "Zuviz.mid was never beside the program"
step "the sound files are beside the program"

wait_for_tune "$XDG_RUNTIME_DIR_PRIVATE/audio.raw" 60 || fail "no tune heard at start-up"
step "the start-up tune is heard"

read -ra ball_list < <("$probe" balls "$shot" "$left" "$top")
square=${ball_list[0]}
rest=$("$probe" square "$shot" "$left" "$top" "$square")
declare -A frames=()
deadline=$((SECONDS + 60))
click=0
while ((SECONDS < deadline)) && ((${#frames[@]} < 2)); do
    # A click that came before the game took input is made again; one on the bouncing ball
    # picks it up anew.
    if ((${#frames[@]} == 0 && SECONDS >= click)); then
        click_square "$square"
        click=$((SECONDS + 3))
    fi
    import -window root "$out/bounce.png" || fail "import could not take a screenshot"
    frame=$("$probe" square "$out/bounce.png" "$left" "$top" "$square")
    if [ "$frame" != "$rest" ] && [ -z "${frames[$frame]:-}" ]; then
        frames[$frame]=1
        cp "$out/bounce.png" "$out/bounce-${#frames[@]}.png"
    fi
done
((${#frames[@]} >= 2)) || fail "the ball on square $square showed ${#frames[@]} bounce picture(s), not 2"
step "the ball on square $square bounces"

exit_by_button "$game_pid" "$window" || fail "the game did not end after $EXIT_CLICKS clicks on Exit"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
no_made_files_left
[ -e "$folder/Winn" ] && fail "a run in which no name was entered wrote Winn"
step "closed with status 0 after $EXIT_CLICKS click(s) on Exit; its files are gone"

# The second run: a line earns a place in the empty list, and the name is saved at the end.
start_game 2
board=$(wait_for_board "$wx" "$wy" "$ww" "$wh") || fail "no board in the second run (see $shot)"
read -r left top <<<"$board"
play_until_name_asked "$game_pid" "$window" || fail "no line made and no name asked (see $shot)"
step "a line scored $MOVES_PLAYED move(s) in; the name dialog is up"
import -window root "$out/name-dialog.png"
enter_name "$game_pid" "$window" Wine || fail "the name could not be entered"
import -window root "$out/winners.png"
step "name entered"
close_after_congratulation "$game_pid" "$window" ||
    fail "the game did not end (Esc pressed $ESC_PRESSES times, congratulation clicked away: $CLICKED_AWAY)"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the second run ended with status $status"
[ -s "$folder/Winn" ] || fail "no winners list beside the program after the name was entered"
no_made_files_left
step "closed after $ESC_PRESSES Esc press(es); Winn saved"

# The third run reads the list back: once the splash is gone, F8 shows it, the name in its
# first row (see the screenshot); a run that enters no name leaves the file as it was.
saved=$(od -An -v -tx1 "$folder/Winn")
start_game 3
board=$(wait_for_board "$wx" "$wy" "$ww" "$wh") || fail "no board in the third run (see $shot)"
read -r left top <<<"$board"
deadline=$((SECONDS + 30))
while [ -n "$(other_windows "$game_pid" "$window")" ] && ((SECONDS < deadline)); do sleep 0.2; done
[ -z "$(other_windows "$game_pid" "$window")" ] || fail "the splash did not go"
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key F8
deadline=$((SECONDS + 30))
until [ -n "$(other_windows "$game_pid" "$window")" ] || ((SECONDS >= deadline)); do sleep 0.2; done
[ -n "$(other_windows "$game_pid" "$window")" ] || fail "F8 showed no winners window"
sleep 0.5
import -window root "$out/list-read-back.png"
step "the winners window shows the list read back (see $out/list-read-back.png)"
# Its OK button, in the middle of its bottom, puts it away from over the toolbar.
read -r lx ly lw lh < <(window_rect "$(other_windows "$game_pid" "$window" | head -n 1)")
xdotool mousemove $((lx + lw / 2)) $((ly + lh - 30)) click 1
deadline=$((SECONDS + 30))
while [ -n "$(other_windows "$game_pid" "$window")" ] && ((SECONDS < deadline)); do sleep 0.2; done
[ -z "$(other_windows "$game_pid" "$window")" ] || fail "the winners window's OK did not put it away"
exit_by_button "$game_pid" "$window" || fail "the third run did not end after $EXIT_CLICKS clicks on Exit"
wait "$game_pid"
game_pid=
no_made_files_left
[ "$(od -An -v -tx1 "$folder/Winn")" = "$saved" ] || fail "a run that entered no name changed Winn"
echo "PASS"
