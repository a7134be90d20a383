#!/usr/bin/env bash
# The real program on screens scaled by 1.25 to 2: every line of the board's bevels, the
# toolbar buttons' edges and the winners list's cells is a whole number of screen pixels, the
# same for every square, button and cell, read from screenshots along lines across them.
# usage: scaled_lines_test.sh ORBILLO OUTPUT_FOLDER   (exit 77: tools missing)
set -uo pipefail

game_binary=$1
out=$2
title="Orbillo 2.00"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/smoke/xvfb_session.sh
source "$here/xvfb_session.sh"

skip_when_missing "$(xvfb_missing_tools)"

game_pid=
folder=
trap end_game_on_xvfb EXIT

# The colours along a line of the screenshot $1 (x y width height of one pixel's thickness),
# as runs: W white, L light grey, F the face grey, S the shadow grey, K black, Y the winners'
# yellow, anything else ?; "S2" is two shadow pixels.
runs() {
    convert "$1" -crop "$4x$5+$2+$3" +repage txt:- | tail -n +2 |
        sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/' |
        awk '{ c = "?"
               if ($1 == 255 && $2 == 255 && $3 == 255) c = "W"
               else if ($1 == 223 && $2 == 223 && $3 == 223) c = "L"
               else if ($1 == 192 && $2 == 192 && $3 == 192) c = "F"
               else if ($1 == 128 && $2 == 128 && $3 == 128) c = "S"
               else if ($1 == 0 && $2 == 0 && $3 == 0) c = "K"
               else if ($1 > 240 && $2 > 240 && $3 < 200) c = "Y"
               if (c == prev) n++; else { if (prev != "") printf "%s%d ", prev, n; prev = c; n = 1 } }
             END { printf "%s%d\n", prev, n }'
}

# True when the runs $1 hold at least $4 places that match the pattern $2 and each of them
# matches the pattern $3 as a whole. Only whole sequences of lines are looked at, so the pixels of a ball or a caption that
# happen to be white, grey or black count for nothing.
every_match_is() {
    local found count=0
    while read -r found; do
        [ -z "$found" ] && continue
        [[ $found =~ ^$3$ ]] || return 1
        count=$((count + 1))
    done < <(grep -oE "$2" <<<"$1")
    ((count >= $4))
}

mkdir -p "$out" && rm -f "$out"/*.png
prepare_runtime_dir || fail "no runtime folder"
# Room for the window at 2x, whose board would otherwise run off the bottom of the screen.
XVFB_SCREEN=1600x1200 start_xvfb || fail "no X server"
step "X server on $DISPLAY"

# The width of a one-pixel line: the scale rounded to whole pixels, halves down.
for case in 1.25:1 1.5:1 1.75:2 2:2; do
    scale=${case%:*}
    n=${case#*:}
    folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
    GAME_LOG=$folder/log
    start_on_display "$folder/log" env QT_SCALE_FACTOR="$scale" "$folder/orbillo"
    game_pid=$STARTED_PID
    window=$(wait_for_window "$title" 30 "$game_pid") || fail "no window at ${scale}x"
    read -r wx wy ww wh < <(window_rect "$window")
    # Where two squares meet: one's white, the next one's grey and black, each n pixels.
    board_even() {
        every_match_is "$across" "W[0-9]+ S[0-9]+ K[0-9]+" "W$n S$n K$n" 8 &&
            every_match_is "$down" "W[0-9]+ S[0-9]+ K[0-9]+" "W$n S$n K$n" 8
    }
    at() { awk -v s="$scale" -v v="$1" 'BEGIN { printf "%d", v * s }'; }
    # The board fills the window's bottom-left corner, 9 squares of 41 pixels at 1x.
    board_top=$((wy + wh - $(at 369)))
    shot=$out/window-$scale.png
    deadline=$((SECONDS + 30))
    across=
    while ((SECONDS < deadline)); do
        import -window root "$shot" || fail "import could not take a screenshot"
        # Across the first row of squares above their balls, and down the first column.
        across=$(runs "$shot" "$wx" $((board_top + $(at 4))) $(at 369) 1)
        down=$(runs "$shot" $((wx + $(at 4))) "$board_top" 1 $(at 369))
        board_even && break
        sleep 0.5
    done
    board_even || fail "the board's lines at ${scale}x are not $n pixels each:
  across: $across
  down: $down
  (see $shot)"
    step "board at ${scale}x: $across"

    # The toolbar's buttons stand side by side on the row just above the board (then the
    # preview's boxes); each dark edge meets the next button's white, with no sliver of the
    # bar's colour between them.
    bar=$(runs "$shot" "$wx" $((board_top - $(at 10))) $(at 369) 1)
    every_match_is "$bar" "S[0-9]+ K[0-9]+ (\\?[0-9]+ )?W[0-9]+ L[0-9]+" "S$n K$n W$n L$n" 5 ||
        fail "the toolbar's edges at ${scale}x are not $n pixels: $bar (see $shot)"
    step "toolbar at ${scale}x: $bar"

    # F8 shows the winners list: its cells are boxes of black lines, one above the other, so
    # down a column the first and last lines are n pixels and each where two boxes meet 2n.
    cells_even() {
        local -a black
        mapfile -t black < <(grep -oE "K[0-9]+" <<<"$cells")
        local last=$((${#black[@]} - 1)) i
        ((last >= 10)) && [ "${black[0]}" = "K$n" ] && [ "${black[last]}" = "K$n" ] || return 1
        for ((i = 1; i < last; ++i)); do [ "${black[i]}" = "K$((2 * n))" ] || return 1; done
    }
    xdotool key F8
    winners=
    deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)) && [ -z "$winners" ]; do
        winners=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | grep -vx "$window" | head -n 1)
        sleep 0.2
    done
    [ -n "$winners" ] || fail "F8 showed no winners list at ${scale}x"
    read -r vx vy vw vh < <(window_rect "$winners")
    list=$out/winners-$scale.png
    deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        import -window root "$list" || fail "import could not take a screenshot"
        cells=$(runs "$list" $((vx + $(at 120))) "$vy" 1 "$vh")
        cells_even && break
        sleep 0.5
    done
    cells_even ||
        fail "the winners cells' lines at ${scale}x are not $n pixels: $cells (see $list)"
    step "winners at ${scale}x: $cells"

    kill -KILL "$game_pid"
    wait "$game_pid" 2>/dev/null
    game_pid=
    rm -rf "$folder"
    folder=
done
echo "PASS"
