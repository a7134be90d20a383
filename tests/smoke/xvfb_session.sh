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
    for tool in Xvfb xwininfo xprop xdotool import; do
        command -v "$tool" >/dev/null 2>&1 || printf '%s ' "$tool"
    done
}

# Starts Xvfb with a screen of XVFB_SCREEN (1024x768 unless set) and XVFB_DEPTH bits a pixel (24
# unless set), and exports DISPLAY. The server picks a display number no other server holds and
# tells it once it answers there, so no number is guessed and none is shared with a test running
# beside this one; the server that answers on it is then checked to be ours. It does not reset
# when its last client leaves, so what a test set up in it (the pointer's place) stays until the
# test ends.
start_xvfb() {
    local size=${XVFB_SCREEN:-1024x768} depth=${XVFB_DEPTH:-24} number deadline=$((SECONDS + 60))
    XVFB_FOLDER=$(mktemp -d "${TMPDIR:-/tmp}/orbillo-x.XXXXXX") || return 1
    : >"$XVFB_FOLDER/display"
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x${depth}" \
        3>"$XVFB_FOLDER/display" >"$XVFB_FOLDER/log" 2>&1 &
    XVFB_PID=$!
    # The number is told on a line of its own; a line not yet ended is not yet told.
    until read -r number <"$XVFB_FOLDER/display"; do
        if process_ended "$XVFB_PID" || ((SECONDS >= deadline)); then
            echo "Xvfb told no display number:" >&2
            sed 's/^/  Xvfb: /' "$XVFB_FOLDER/log" >&2
            return 1
        fi
        sleep 0.05
    done
    x_server_is_ours "$number" "$XVFB_PID" || {
        echo "the X server on :$number is not the one this test started" >&2
        return 1
    }
    export DISPLAY=":$number"
}

# True when the X server listening on display $1 is the process $2: the abstract socket that
# every client on this machine tries first for that display is one of the process's files.
x_server_is_ours() {
    local inode fd
    inode=$(awk -v name="@/tmp/.X11-unix/X$1" '$NF == name { print $7; exit }' /proc/net/unix)
    [ -n "$inode" ] || return 1
    for fd in /proc/"$2"/fd/*; do
        [ "$(readlink "$fd")" = "socket:[$inode]" ] && return 0
    done
    return 1
}

stop_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=
    fi
    [ -n "${XVFB_FOLDER:-}" ] && rm -rf "$XVFB_FOLDER"
    XVFB_FOLDER=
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

# What a program under test may not take from the shell that started the tests: a scale, DPI,
# style, theme, input method or plugin path for Qt, SDL's choices, the desktop and session it
# names, its session bus, its locale and display, its cursor and fonts. Each one would change
# what the window shows, where it stands or what it talks to.
INHERITED_SETTINGS='^(QT_|QML2?_|SDL_|XDG_|DBUS_|LC_|LANG$|LANGUAGE$|DISPLAY$|WAYLAND_|XAUTHORITY$|XCURSOR_|XMODIFIERS$|GTK_|GDK_|DESKTOP_SESSION$|SESSION_MANAGER$|FONTCONFIG_|HOME$)'

# Sets OWN_ENV, the arguments of env that give a program the environment of this test instead:
# every inherited setting above unset, then a home and a runtime folder of the test's own, one
# locale, and a session bus that cannot be reached, so that no library starts or finds one.
own_env() {
    local name
    OWN_ENV=()
    for name in $(compgen -e); do
        [[ $name =~ $INHERITED_SETTINGS ]] && OWN_ENV+=(-u "$name")
    done
    OWN_ENV+=("HOME=$XDG_RUNTIME_DIR_PRIVATE/home" "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR_PRIVATE"
        LC_ALL=C.UTF-8 "DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR_PRIVATE/no-bus")
}

# The environment of a program on our display: the test's own, the X platform on our server,
# and SDL's silent audio so no test depends on or uses a sound card.
display_env() {
    own_env
    DISPLAY_ENV=("${OWN_ENV[@]}" "DISPLAY=$DISPLAY" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy)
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

# The test's runtime folder, with the home folder of the programs it starts inside it.
prepare_runtime_dir() {
    XDG_RUNTIME_DIR_PRIVATE=$(mktemp -d "${TMPDIR:-/tmp}/orbillo-xdg.XXXXXX") || return 1
    chmod 700 "$XDG_RUNTIME_DIR_PRIVATE" && mkdir "$XDG_RUNTIME_DIR_PRIVATE/home"
}

# The end of a test that plays one game at a time on its own Xvfb, for its EXIT trap: the game
# whose id is in game_pid, the game's folder in folder (either empty when there is none), the X
# server and the runtime folder. Only a failed run gets here with the game alive; SIGKILL, since
# a failed run's end is not what is tested.
end_game_on_xvfb() {
    [ -n "${game_pid:-}" ] && kill -KILL "$game_pid" 2>/dev/null
    stop_xvfb
    [ -n "${folder:-}" ] && rm -rf "$folder"
    [ -n "${XDG_RUNTIME_DIR_PRIVATE:-}" ] && rm -rf "$XDG_RUNTIME_DIR_PRIVATE"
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

# Prints "X Y W H" of a window's own area on the screen, as a screenshot of the root window
# shows it. Read from the window itself, so that a window manager's frame around it counts
# for nothing.
window_rect() {
    xwininfo -id "$1" |
        awk '/Absolute upper-left X:/{x=$NF} /Absolute upper-left Y:/{y=$NF}
             /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{print x, y, w, h}'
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

# Whether process $2 holds the lock of folder $1, read from /proc/locks: trying the lock here
# could meet the game's own check at the same instant and turn it away.
lock_held_by() {
    local inode
    inode=$(stat -c %i "$1") || return 1
    grep -qE "^[0-9]+: FLOCK +ADVISORY +WRITE +$2 +[0-9a-f]+:[0-9a-f]+:$inode " /proc/locks
}

# True once the file holds a 16-bit sample louder than 32 (about -60 dBFS): not silence. The
# reader stops at the first such sample, so od is not part of a pipeline that pipefail judges.
tune_heard() {
    [ -s "$1" ] &&
        awk '$1 > 32 || $1 < -32 { found = 1; exit } END { exit !found }' < <(od -An -v -td2 -w2 "$1")
}

# Waits up to $2 seconds until what SDL's disk driver wrote into the file $1 is heard.
wait_for_tune() {
    local deadline=$((SECONDS + $2))
    until tune_heard "$1" || ((SECONDS >= deadline)); do sleep 0.5; done
    tune_heard "$1"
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
