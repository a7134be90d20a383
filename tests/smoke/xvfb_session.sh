# Shared by the script tests and the window benchmark (sourced, not run): a private X server, the
# game copied into a folder of its own, and the waits that every step against the real window needs.
# Every wait is a bounded poll, so a slow machine only takes longer and a hung one fails clearly.
# shellcheck shell=bash disable=SC2034  # results are handed back in global variables

# What every script test says: a line per step with the seconds since it began, and a failure
# with the game's log below its reason once there is one (GAME_LOG).
step() { echo "[${SECONDS}s] $*"; }
fail() {
    echo "FAIL: $*"
    [ -s "${GAME_LOG:-}" ] && sed 's/^/  game: /' "$GAME_LOG"
    exit 1
}

# Ends the test as skipped (status 77, as CTest's SKIP_RETURN_CODE says) when it names missing
# tools ($1, as the *_missing_tools functions print them).
skip_when_missing() {
    [ -z "$1" ] && return 0
    echo "SKIP: missing $1(scripts/install-deps.sh installs them)"
    exit 77
}

# The programs these scripts cannot do without; prints the missing ones.
xvfb_missing_tools() {
    local tool
    for tool in Xvfb xdpyinfo xwininfo xprop xdotool import; do
        command -v "$tool" >/dev/null 2>&1 || printf '%s ' "$tool"
    done
}

# Starts Xvfb on the first free display from :71 on and exports DISPLAY. Several runs may race
# for a number, so a server that dies at once just means: try the next one.
start_xvfb() {
    local n pid tries
    for n in $(seq 71 120); do
        [ -e "/tmp/.X${n}-lock" ] && continue
        Xvfb ":$n" -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
        pid=$!
        for tries in $(seq 1 300); do
            kill -0 "$pid" 2>/dev/null || break
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                XVFB_PID=$pid
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    echo "no display could be started" >&2
    return 1
}

stop_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=
    fi
}

# The game writes its sound and winners files beside itself and keys its single-instance check
# to its own path, so every run gets a fresh folder with its own copy, and the sound module
# that lies beside the built program, where the copy looks for it first.
copy_game() {
    local binary=$1 folder module
    folder=$(mktemp -d "${TMPDIR:-/tmp}/orbillo-run.XXXXXX") || return 1
    cp "$binary" "$folder/orbillo" || return 1
    module="$(dirname "$binary")/orbillo-audio.so"
    if [ -f "$module" ]; then cp "$module" "$folder/" || return 1; fi
    echo "$folder"
}

# The environment of a program on our display: the X platform whatever the caller's shell says,
# a private runtime folder, and SDL's silent audio so no test depends on or uses a sound card.
display_env() {
    DISPLAY_ENV=(QT_QPA_PLATFORM=xcb "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR_PRIVATE" SDL_AUDIODRIVER=dummy)
}
run_on_display() {
    display_env
    env "${DISPLAY_ENV[@]}" "$@"
}

# Starts a program on our display in the background, its output in $1, and sets STARTED_PID.
# The subshell execs the program, so the id is the program's own: what /proc reads and what
# a kill reaches.
start_on_display() {
    local log=$1
    shift
    display_env
    (exec env "${DISPLAY_ENV[@]}" "$@" >"$log" 2>&1) &
    STARTED_PID=$!
}

prepare_runtime_dir() {
    XDG_RUNTIME_DIR_PRIVATE=$(mktemp -d "${TMPDIR:-/tmp}/orbillo-xdg.XXXXXX") || return 1
    chmod 700 "$XDG_RUNTIME_DIR_PRIVATE"
}

# Prints the id of the visible window with exactly this title, waiting up to $2 seconds, or
# less if the program $3 ends first: a crash at start-up should fail at once.
wait_for_window() {
    local title=$1 seconds=$2 pid=$3 deadline id
    deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        process_ended "$pid" && return 1
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Prints "X Y W H" of a window.
window_rect() {
    xdotool getwindowgeometry --shell "$1" |
        awk -F= '$1=="X"{x=$2} $1=="Y"{y=$2} $1=="WIDTH"{w=$2} $1=="HEIGHT"{h=$2}
                 END{print x, y, w, h}'
}

# True once a process has ended; a child of ours that ended is a zombie until it is waited for.
process_ended() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
    [ -z "$state" ] || [ "$state" = Z ] || [ "$state" = X ]
}

# Waits up to $2 seconds for a process to end.
wait_for_end() {
    local pid=$1 deadline=$((SECONDS + $2))
    while ((SECONDS < deadline)); do
        process_ended "$pid" && return 0
        sleep 0.1
    done
    return 1
}

# True while a window is mapped; a closed main window is hidden before the program ends.
window_viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"
}

# Asks the game to close with Esc until its window is gone, since it refuses one close in five
# and each refusal draws anew: 40 refusals in a row mean the close itself is broken. An Esc
# that arrives after an accepted close finds no window and does nothing.
close_game() {
    local pid=$1 window=$2 attempt
    ESC_PRESSES=0
    for attempt in $(seq 1 40); do
        process_ended "$pid" && return 0
        window_viewable "$window" || break
        xdotool key Escape 2>/dev/null
        ESC_PRESSES=$attempt
        # Up to a second for the window to go; an extra Esc after a slow close does no harm.
        for _ in $(seq 1 10); do
            window_viewable "$window" || break
            sleep 0.1
        done
    done
    wait_for_end "$pid" 30
}
