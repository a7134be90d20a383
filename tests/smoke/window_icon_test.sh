#!/usr/bin/env bash
# The real program's window tells the window manager its icon in every size a desktop asks for,
# 16 to 512 pixels (the large ones added one by one once it is drawn), each a whole picture with
# something drawn in it; at 1x and on screens scaled by 1.5 and 2, where the window manager's
# pixels are still the pictures' own.
# usage: window_icon_test.sh ORBILLO   (exit 77: tools missing)
set -uo pipefail

game_binary=$1
title="Orbillo 2.00"
made_with="16x16 22x22 24x24 32x32 48x48 64x64"
expected="$made_with 128x128 256x256 512x512"
# What the icon may hold on its way: the sizes it is made with, then each large one added.
on_the_way=("$made_with" "$made_with 128x128" "$made_with 128x128 256x256")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/smoke/xvfb_session.sh
source "$here/xvfb_session.sh"

skip_when_missing "$(xvfb_missing_tools)"

game_pid=
folder=
trap end_game_on_xvfb EXIT

# Prints the sizes of the icons in _NET_WM_ICON (a width, a height and that many ARGB pixels,
# one after another), and fails on one cut short or with no pixel that is not fully transparent.
icon_sizes() {
    xprop -id "$1" -len 100000000 -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
        sed 's/^[^=]*= *//' | tr -s ', ' '\n\n' |
        awk 'NF { v[n++] = $1 }
             END {
                 if (n == 0) { print "none"; exit 1 }
                 i = 0
                 while (i < n) {
                     w = v[i]; h = v[i + 1]; i += 2
                     if (i + w * h > n) { print "cut short at " w "x" h; exit 1 }
                     drawn = 0
                     for (p = i; p < i + w * h; ++p) if (v[p] >= 16777216) { drawn = 1; break }
                     i += w * h
                     if (!drawn) { print "blank " w "x" h; exit 1 }
                     printf "%s%dx%d", (sizes++ ? " " : ""), w, h
                 }
                 print ""
             }'
}

prepare_runtime_dir || fail "no runtime folder"
start_xvfb || fail "no X server"
step "X server on $DISPLAY"

for scale in 1 1.5 2; do
    folder=$(copy_game "$game_binary") || fail "cannot copy $game_binary"
    GAME_LOG=$folder/log
    start_on_display "$folder/log" env QT_SCALE_FACTOR="$scale" "$folder/orbillo"
    game_pid=$STARTED_PID
    window=$(wait_for_window "$title" 30 "$game_pid") || {
        process_ended "$game_pid" && fail "the game ended before its window showed at ${scale}x"
        fail "no window titled '$title' within 30 s at ${scale}x"
    }
    # The window is made with the small sizes and handed the large ones once it is drawn: until
    # then it holds one of the sets on the way, and nothing else, ever.
    deadline=$((SECONDS + 30))
    while :; do
        sizes=$(icon_sizes "$window") || fail "the window's icon at ${scale}x: $sizes"
        [ "$sizes" = "$expected" ] && break
        known=0
        for set in "${on_the_way[@]}"; do [ "$sizes" = "$set" ] && known=1; done
        ((known)) || fail "the window's icon at ${scale}x holds $sizes, not $expected or on its way"
        ((SECONDS < deadline)) ||
            fail "the window's icon at ${scale}x still holds $sizes after 30 s, not $expected"
        process_ended "$game_pid" && fail "the game ended with its icon at $sizes at ${scale}x"
        sleep 0.1
    done
    step "icon at ${scale}x: $sizes"
    kill -KILL "$game_pid"
    wait "$game_pid" 2>/dev/null
    game_pid=
    rm -rf "$folder"
    folder=
done
echo "PASS"
