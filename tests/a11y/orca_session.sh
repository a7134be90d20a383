# A desktop of a test's own for a blind player (sourced, after tests/smoke/xvfb_session.sh): an X
# server, a session bus, the accessibility bus, a window manager, speech-dispatcher speaking into
# a null sound device, and Orca, whose debug log says what it speaks. Every folder and process is
# the test's own, and stop_orca_session ends them all, by their ids.
# shellcheck shell=bash disable=SC2034  # results are handed back in global variables

ORCA_LAUNCHER=/usr/libexec/at-spi-bus-launcher

# The tools this needs beside xvfb_session.sh's; prints the missing ones.
orca_missing_tools() {
    local tool
    for tool in xset dbus-daemon dbus-send openbox speech-dispatcher orca; do
        command -v "$tool" >/dev/null 2>&1 || printf '%s ' "$tool"
    done
    [ -x "$ORCA_LAUNCHER" ] || printf 'at-spi-bus-launcher '
    [ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] || printf 'speech-dispatcher (sd_dummy) '
    /usr/bin/python3 -c 'import pyatspi' >/dev/null 2>&1 || printf 'python3-pyatspi '
}

ORCA_PIDS=()

# Waits up to $2 seconds for the command "$3..." to succeed while process $1 lives.
wait_while_alive() {
    local pid=$1 deadline=$((SECONDS + $2))
    shift 2
    until "$@" >/dev/null 2>&1; do
        process_ended "$pid" && return 1
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# The environment every program of the session gets: the test's own (display_env), its home,
# settings and caches under the runtime folder, and its session bus.
session_env() {
    local root=$XDG_RUNTIME_DIR_PRIVATE
    display_env
    SESSION_ENV=("${DISPLAY_ENV[@]}" "XDG_CONFIG_HOME=$root/home/.config"
        "XDG_CACHE_HOME=$root/home/.cache" "XDG_DATA_HOME=$root/home/.local/share"
        "DBUS_SESSION_BUS_ADDRESS=unix:path=$root/bus" NO_AT_BRIDGE=0)
}

# Starts "$2..." in the session in the background, its output in $1, and remembers its id.
start_in_session() {
    local log=$1
    shift
    session_env
    (exec env "${SESSION_ENV[@]}" "$@" >"$log" 2>&1 </dev/null) &
    STARTED_PID=$!
    ORCA_PIDS+=("$STARTED_PID")
    # Ended by its id, and by force where it must be (Orca lingers after SIGTERM): the shell
    # need not report it.
    disown "$STARTED_PID"
}

run_in_session() {
    session_env
    env "${SESSION_ENV[@]}" "$@"
}

# Starts everything up to a listening Orca; ORCA_LOG is its debug log.
start_orca_session() {
    local root
    prepare_runtime_dir || return 1
    root=$XDG_RUNTIME_DIR_PRIVATE
    mkdir -p "$root/home/.config/speech-dispatcher" "$root/home/.cache" \
        "$root/home/.local/share" "$root/orca-prefs" || return 1
    start_xvfb || return 1
    # A key held past the repeat delay on a busy machine would be pressed twice.
    run_on_display xset r off || return 1

    start_in_session "$root/bus.log" dbus-daemon --session --nofork --address="unix:path=$root/bus"
    wait_while_alive "$STARTED_PID" 30 test -S "$root/bus" || {
        echo "the session bus did not start" >&2
        return 1
    }
    start_in_session "$root/launcher.log" "$ORCA_LAUNCHER" --launch-immediately
    wait_while_alive "$STARTED_PID" 30 run_in_session dbus-send --session --print-reply \
        --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress || {
        echo "no accessibility bus" >&2
        return 1
    }
    start_in_session "$root/openbox.log" openbox --sm-disable

    # Speech nobody hears: the dummy module, on a sound device that swallows everything.
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$root/home/.asoundrc"
    cat >"$root/home/.config/speech-dispatcher/speechd.conf" <<CONF
LogLevel 3
LogDir "$root/speechd-log"
AudioOutputMethod "alsa"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
CONF
    mkdir -p "$root/speechd-log"
    start_in_session "$root/speechd.log" speech-dispatcher -s -t 0
    wait_while_alive "$STARTED_PID" 30 test -S "$root/speech-dispatcher/speechd.sock" || {
        echo "speech-dispatcher did not start" >&2
        sed 's/^/  speechd: /' "$root/speechd.log" >&2
        return 1
    }

    ORCA_LOG=$root/orca.log
    : >"$ORCA_LOG"
    start_in_session "$root/orca.out" /usr/bin/python3 "$ORCA_HERE/orca_launch.py" "$ORCA_LOG" \
        "$root/orca-prefs"
    ORCA_PID=$STARTED_PID
    wait_while_alive "$ORCA_PID" 60 grep -q "SPEECH OUTPUT: 'Screen reader on" "$ORCA_LOG" || {
        echo "Orca did not say it is on" >&2
        sed 's/^/  orca: /' "$root/orca.out" >&2
        return 1
    }
}

stop_orca_session() {
    local pid
    # The last started first: Orca before speech-dispatcher, the buses last.
    for ((i = ${#ORCA_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${ORCA_PIDS[i]}
        kill "$pid" 2>/dev/null
        wait_for_end "$pid" 10 || kill -KILL "$pid" 2>/dev/null
    done
    ORCA_PIDS=()
    # The speech modules and the accessibility registry carry the runtime folder in their
    # environment; nothing else on the machine does.
    if [ -n "${XDG_RUNTIME_DIR_PRIVATE:-}" ]; then
        for pid in $(grep -lz "^XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR_PRIVATE\$" /proc/[0-9]*/environ 2>/dev/null |
            cut -d/ -f3); do
            [ "$pid" = $$ ] || kill -KILL "$pid" 2>/dev/null
        done
    fi
    stop_xvfb
}
