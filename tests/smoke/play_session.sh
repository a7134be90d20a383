# Shared by the script tests that play the real window (sourced, not run, after
# xvfb_session.sh): reading the board from screenshots, playing towards a line until the name
# dialog is up, entering a name, and closing through the congratulation. They use the caller's
# $probe (the screen probe, a command), $shot (the screenshot file) and, once the board is
# found, $left and $top.
# shellcheck shell=bash disable=SC2034,SC2154  # globals shared with the caller

# Prints "LEFT TOP" of the board in the window at X Y W H once it shows the five balls of a new
# game; the first frames may come a little after the window is mapped.
wait_for_board() {
    local deadline=$((SECONDS + 30)) board balls
    while ((SECONDS < deadline)); do
        import -window root "$shot" || return 1
        if board=$("$probe" board "$shot" "$@" 2>/dev/null); then
            # shellcheck disable=SC2086  # "LEFT TOP" are two arguments
            balls=$("$probe" balls "$shot" $board)
            if [ "$(wc -w <<<"$balls")" -eq 5 ]; then
                echo "$board"
                return 0
            fi
        fi
        sleep 0.2
    done
    return 1
}

# The visible windows of the game $1 besides its main window $2: the name dialog, the winners
# list, the congratulation.
other_windows() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -vx "$2"
}

# The board at rest, read once two shots in a row show every square alike: no ball bounces,
# moves or vanishes. Leaves the shot in $shot and what it shows in BOARD_STATE.
steady_board() {
    local deadline=$((SECONDS + 20)) previous=
    while ((SECONDS < deadline)); do
        import -window root "$shot" || return 1
        BOARD_STATE=$("$probe" state "$shot" "$left" "$top") || return 1
        [ "$BOARD_STATE" = "$previous" ] && return 0
        previous=$BOARD_STATE
        sleep 0.3
    done
    return 1
}

click_square() {
    xdotool mousemove $((left + ($1 % 9) * 41 + 20)) $((top + ($1 / 9) * 41 + 20)) click 1
}

# True once the window's caption shows a score: the player's move made a line.
scored() {
    [[ "$(xdotool getwindowname "$1" 2>/dev/null)" =~ ^Orbillo\ +[0-9]+$ ]]
}

# Plays the game $1 in window $2 with the probe's moves, each towards a line of five, until one
# makes a line, which earns a place in an empty list, and the name dialog is up. The probe's
# player makes a line long before the board fills; the board is read only when at rest.
# Sets MOVES_PLAYED.
play_until_name_asked() {
    local pid=$1 window=$2 from to rest deadline click
    MOVES_PLAYED=0
    while ((MOVES_PLAYED < 40)); do
        scored "$window" && break
        steady_board || return 1
        scored "$window" && break
        read -r from to < <("$probe" move "$shot" "$left" "$top") || return 1
        # The ball is picked up once it bounces: its picture is no longer the one at rest. A
        # click that came too early is made again; one on the picked-up ball picks it up anew.
        rest=$("$probe" square "$shot" "$left" "$top" "$from")
        deadline=$((SECONDS + 20))
        click=0
        while ((SECONDS < deadline)); do
            if ((SECONDS >= click)); then
                click_square "$from"
                click=$((SECONDS + 3))
            fi
            import -window root "$shot" || return 1
            [ "$("$probe" square "$shot" "$left" "$top" "$from")" != "$rest" ] && break
            sleep 0.1
        done
        ((SECONDS < deadline)) || return 1
        click_square "$to"
        MOVES_PLAYED=$((MOVES_PLAYED + 1))
        # The ball is gone from where it stood once the move is made.
        deadline=$((SECONDS + 20))
        until scored "$window" || ((SECONDS >= deadline)); do
            import -window root "$shot" || return 1
            [[ " $("$probe" balls "$shot" "$left" "$top") " != *" $from "* ]] && break
            sleep 0.2
        done
    done
    # The fanfare plays before the dialog shows.
    deadline=$((SECONDS + 30))
    until [ -n "$(other_windows "$pid" "$window")" ] || ((SECONDS >= deadline)); do sleep 0.2; done
    [ -n "$(other_windows "$pid" "$window")" ]
}

# Types NAME into the name dialog of the game $1 and presses Enter; the dialog goes.
enter_name() {
    local pid=$1 window=$2 name=$3 dialog deadline=$((SECONDS + 30))
    dialog=$(other_windows "$pid" "$window" | head -n 1)
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool type --delay 50 "$name" && xdotool key Return || return 1
    until ! window_viewable "$dialog" || ((SECONDS >= deadline)); do sleep 0.2; done
    ! window_viewable "$dialog"
}

# Closes the game $1 of window $2 after a name was entered: Esc to the main window until a
# close goes ahead, then a click on the congratulation that the end shows, 307 x 153 pixels.
# Sets ESC_PRESSES and CLICKED_AWAY.
close_after_congratulation() {
    local pid=$1 window=$2 attempt other geometry deadline
    ESC_PRESSES=0
    CLICKED_AWAY=no
    for attempt in $(seq 1 40); do
        window_viewable "$window" || break
        xdotool windowfocus --sync "$window" 2>/dev/null
        xdotool key Escape 2>/dev/null
        ESC_PRESSES=$attempt
        for _ in $(seq 1 10); do
            window_viewable "$window" || break
            sleep 0.1
        done
    done
    deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)) && [ "$CLICKED_AWAY" = no ]; do
        process_ended "$pid" && return 1
        for other in $(other_windows "$pid" "$window"); do
            read -r geometry < <(window_rect "$other" | awk '{ print $3 "x" $4 }')
            if [ "$geometry" = 307x153 ]; then
                read -r x y _ _ < <(window_rect "$other")
                xdotool mousemove $((x + 153)) $((y + 76)) click 1
                CLICKED_AWAY=yes
            fi
        done
        sleep 0.2
    done
    wait_for_end "$pid" 30
}
