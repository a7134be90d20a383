# Shared by the Wayland tests (sourced, not run): a private weston, headless or shown inside an X
# server, screenshots of what it shows, and the game started natively on it. Builds on the X
# session's runtime folder, environment, game copies and waits.
# shellcheck shell=bash disable=SC2034  # results are handed back in global variables

# shellcheck source=tests/smoke/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../smoke/xvfb_session.sh"

# The programs and Qt's Wayland plugin ($1, its path) that these tests cannot do without;
# prints the missing ones.
weston_missing_tools() {
    local tool
    for tool in weston weston-screenshooter identify convert; do
        command -v "$tool" >/dev/null 2>&1 || printf '%s ' "$tool"
    done
    [ -e "$1" ] || printf '%s ' "$(basename "$1")"
}

# Starts weston on a socket of its own in the private runtime folder, with the test's own
# environment and extra arguments for its backend (headless when none are given), and waits
# until its desktop shows. The desktop is one flat colour, DESKTOP_HEX, with no panel, no screen
# lock, no fading out when idle and no animation, so that whatever is not that colour is a
# window as it stands, or the pointer's arrow.
DESKTOP_HEX=2A7A4A
start_weston() {
    local config=$XDG_RUNTIME_DIR_PRIVATE/weston.ini deadline=$((SECONDS + 60))
    cat >"$config" <<EOF
[core]
idle-time=0

[shell]
background-image=
background-color=0xff${DESKTOP_HEX}
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
    WESTON_SOCKET=orbillo-$$
    WESTON_SHOTS=$(mktemp -d "${TMPDIR:-/tmp}/orbillo-shots.XXXXXX") || return 1
    local backend=("$@") server_env
    ((${#backend[@]})) || backend=(--backend=headless-backend.so --width=1024 --height=768)
    own_env
    server_env=("${OWN_ENV[@]}")
    # Only the X11 backend has a display: the test's own server.
    [[ " ${backend[*]}" == *" --backend=x11-backend.so"* ]] && server_env+=("DISPLAY=$DISPLAY")
    # --debug lets weston-screenshooter read the screen.
    env "${server_env[@]}" weston "${backend[@]}" --use-pixman --socket="$WESTON_SOCKET" \
        --idle-time=0 --debug --config="$config" >"$XDG_RUNTIME_DIR_PRIVATE/weston.log" 2>&1 &
    WESTON_PID=$!
    # Weston is up once a client of its own gets the screen from it, and its desktop shows once
    # that screen is the shell's background, all of it painted at once; before, it is black.
    while ((SECONDS < deadline)); do
        process_ended "$WESTON_PID" && break
        weston_screenshot "$WESTON_SHOTS/first.png" && desktop_shown "$WESTON_SHOTS/first.png" &&
            return 0
        sleep 0.1
    done
    echo "weston did not start:" >&2
    sed 's/^/  weston: /' "$XDG_RUNTIME_DIR_PRIVATE/weston.log" >&2
    return 1
}

# Weston shown inside a private X server, whose pointer and keys xdotool drives, with the
# pointer at x, y ($1, $2) of weston's screen. Weston's X11 backend takes the pointer's place
# from where it enters weston's window and after that follows only its motion; a pointer
# already inside when the window opens is taken to be at 0,0. So the X screen is larger than
# weston's window, which stands in its top-left corner (its points are the screen's), the
# pointer waits outside while weston starts, then comes in, and is seen to arrive before
# anything relies on it.
start_weston_on_x() {
    local x=$1 y=$2 deadline seen=none
    XVFB_SCREEN=1280x1024 start_xvfb || return 1
    xdotool mousemove 1279 1023 || return 1
    start_weston --backend=x11-backend.so --width=1024 --height=768 || return 1
    xdotool mousemove "$x" "$y" || return 1
    deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        if weston_screenshot "$WESTON_SHOTS/pointer.png"; then
            seen=$(painted_rect "$WESTON_SHOTS/pointer.png" "$DESKTOP_HEX")
            # shellcheck disable=SC2086  # the rectangle is four numbers or "none"
            arrow_holds "$x" "$y" $seen && return 0
        fi
        sleep 0.1
    done
    echo "weston's pointer did not come to $x,$y (painted: $seen)" >&2
    return 1
}

# Prints "X Y W H", the smallest rectangle of a picture $1 that holds every pixel not of the
# colour $2 (hex), or "none". A border of that colour makes it the colour the box leaves out.
painted_rect() {
    local found painted w h x y
    found=$(convert "$1" -fill white +opaque "#$2" -fill black -opaque "#$2" \
        -bordercolor black -border 1 -format '%[fx:maxima] %@' info: 2>/dev/null) || return 1
    read -r painted w h x y <<<"${found//[x+]/ }"
    if [ "${painted:-0}" = 0 ]; then
        echo none
    else
        echo "$((x - 1)) $((y - 1)) $w $h"
    fi
}

# True when the rectangle X Y W H ($3 to $6) is no larger than a pointer's arrow and holds the
# point $1, $2.
arrow_holds() {
    (($# == 6)) && (($5 <= 32 && $6 <= 32 && $3 <= $1 && $1 < $3 + $5 && $4 <= $2 && $2 < $4 + $6))
}

# True when a shot of weston shows its desktop: its colour everywhere but, at most, under the
# pointer's arrow, which the X11 backend draws wherever it takes the pointer to be.
desktop_shown() {
    local painted w h
    painted=$(painted_rect "$1" "$DESKTOP_HEX") || return 1
    [ "$painted" = none ] && return 0
    read -r _ _ w h <<<"$painted"
    ((w <= 32 && h <= 32))
}

stop_weston() {
    if [ -n "${WESTON_PID:-}" ]; then
        kill "$WESTON_PID" 2>/dev/null
        wait "$WESTON_PID" 2>/dev/null
        WESTON_PID=
    fi
    [ -n "${WESTON_SHOTS:-}" ] && rm -rf "$WESTON_SHOTS"
}

# What weston shows, as a PNG in $1. The screenshooter names its file by the time, in the
# folder it runs in, so each shot is taken in an empty folder of its own.
weston_screenshot() {
    local folder shot taken=1
    folder=$(mktemp -d "$WESTON_SHOTS/shot.XXXXXX") || return 1
    (cd "$folder" && WAYLAND_DISPLAY=$WESTON_SOCKET XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR_PRIVATE \
        weston-screenshooter >/dev/null 2>&1)
    shot=$(find "$folder" -name '*.png' | head -n 1)
    [ -n "$shot" ] && mv "$shot" "$1" && taken=0
    rm -rf "$folder"
    return $taken
}

# Starts a program in the background with the variables of GAME_ENV on top of a Wayland
# client's environment (the test's own: no X display, no platform named; silent audio), its
# output in $1, and sets STARTED_PID. The subshell execs the program, so the id is the
# program's own.
start_game() {
    local log=$1
    shift
    own_env
    (exec env "${OWN_ENV[@]}" "WAYLAND_DISPLAY=$WESTON_SOCKET" SDL_AUDIODRIVER=dummy \
        "${GAME_ENV[@]}" "$@" >"$log" 2>&1) &
    STARTED_PID=$!
}

# Prints which of Qt's window system plugins a running program has loaded: wayland, xcb, both
# or none.
loaded_platform() {
    local maps wayland=0 xcb=0
    # Only the executable mapping: while Qt looks for plugins it maps each plugin file read-only
    # for a moment to read its metadata, and a slow machine shows those maps too.
    maps=$(grep ' r-xp ' "/proc/$1/maps" 2>/dev/null)
    grep -q '/platforms/libqwayland-[a-z-]*\.so' <<<"$maps" && wayland=1
    grep -q '/platforms/libqxcb\.so' <<<"$maps" && xcb=1
    case "$wayland$xcb" in
        10) echo wayland ;;
        01) echo xcb ;;
        11) echo both ;;
        *) echo none ;;
    esac
}

# Waits up to $2 seconds for the program $1 to have chosen its window system, and prints it.
wait_for_platform() {
    local pid=$1 deadline=$((SECONDS + $2)) platform
    while ((SECONDS < deadline)); do
        process_ended "$pid" && break
        platform=$(loaded_platform "$pid")
        if [ "$platform" != none ]; then
            echo "$platform"
            return 0
        fi
        sleep 0.1
    done
    echo none
    return 1
}

# Waits up to $3 seconds for the board of the program $1 to show on weston, read with the
# screen probe $2 from screenshots in $4; prints the board's top-left corner. The board is
# taken once two shots in a row show it with the same balls.
wait_for_board_on_weston() {
    local pid=$1 probe=$2 deadline=$((SECONDS + $3)) shot=$4 board previous=none balls size
    while ((SECONDS < deadline)); do
        process_ended "$pid" && return 1
        if weston_screenshot "$shot"; then
            size=$(identify -format '%w %h' "$shot" 2>/dev/null)
            if board=$("$probe" board "$shot" 0 0 $size 2>/dev/null); then
                balls=$("$probe" balls "$shot" $board)
                if [ "$balls" = "$previous" ]; then
                    echo "$board"
                    return 0
                fi
                previous=$balls
            fi
        fi
        sleep 0.2
    done
    return 1
}

# Ends a game as the desktop does when asked to, and waits up to 30 seconds for its end; the
# status it ended with is left in GAME_STATUS.
end_game() {
    kill -TERM "$1" 2>/dev/null
    wait_for_end "$1" 30 || return 1
    wait "$1"
    GAME_STATUS=$?
}
