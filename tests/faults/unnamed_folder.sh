#!/usr/bin/env bash
# The real program in a folder whose name is not UTF-8 (Latin-1's é, 0xE9), started from another
# folder that holds a sound module and a winners list of its own: the game writes its sound files
# beside itself as in any folder, loads nothing and reads nothing from where it was started, and
# ends as asked with status 0, its files gone.
# usage: unnamed_folder.sh ORBILLO PLANTED_MODULE
set -uo pipefail

program=$(realpath "$1")
planted=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/smoke/xvfb_session.sh
source "$here/../smoke/xvfb_session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/orbillo-unnamed.XXXXXX")
game_pid=
cleanup() {
    # Only a failed run gets here with the game alive.
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

game=$work/$'caf\xe9'
started_in=$work/elsewhere
mkdir -p "$game" "$started_in" "$work/run/home" "$work/tmp"
chmod 700 "$work/run"
cp "$program" "$game/orbillo"
cp "$planted" "$started_in/orbillo-audio.so"
echo "not the game's list" >"$started_in/Winn"
# Read or not, it was last read long ago: a read now marks it (relatime, as Linux mounts).
touch -d 2000-01-01 "$started_in/Winn"
GAME_LOG=$work/log
XDG_RUNTIME_DIR_PRIVATE=$work/run
own_env
(cd "$started_in" && exec env "${OWN_ENV[@]}" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    TMPDIR="$work/tmp" "ORBILLO_PLANTED_MARK=$work/planted-ran" "$game/orbillo" \
    >"$GAME_LOG" 2>&1 </dev/null) &
game_pid=$!

# The tune's file goes nine seconds after the sound's loading has ended, whatever it loaded.
tune=
for _ in $(seq 1 600); do
    tune=$(find "$work" -name Zuviz.mid -print -quit)
    [ -n "$tune" ] && break
    process_ended "$game_pid" && break
    sleep 0.1
done
[ -n "$tune" ] || fail "the game never wrote its tune's file"
[ "$tune" = "$game/Zuviz.mid" ] || fail "the tune's file is not beside the program but at $tune"
for _ in $(seq 1 600); do
    [ -e "$tune" ] || break
    process_ended "$game_pid" && break
    sleep 0.1
done
[ -e "$tune" ] && fail "the tune's file never went"
step "the sound's loading has ended"
[ -e "$work/planted-ran" ] && fail "the sound module of the folder it was started in was loaded"
[ "$(stat -c %X "$started_in/Winn")" -gt "$(stat -c %Y "$started_in/Winn")" ] &&
    fail "the list of the folder it was started in was read"

kill -TERM "$game_pid"
wait_for_end "$game_pid" 60 || fail "the game did not end within a minute of SIGTERM"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "status $status after SIGTERM"
[ "$(cat "$started_in/Winn")" = "not the game's list" ] || fail "the list where it was started changed"
left=$(find "$work" \( -name '*.wav' -o -name Zuviz.mid \) -print)
[ -z "$left" ] || fail "sound files left behind: $left"
step "nothing loaded or read from where it was started"
