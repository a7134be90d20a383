#!/usr/bin/env bash
# The Debian package as a player's machine meets it: made by scripts/package.sh, passed by
# lintian, installed with dpkg, started from /usr/games by a player who cannot write there,
# heard and closed, its manual page found, and purged without a trace.
# usage: package_test.sh SOURCE_FOLDER WORK_FOLDER SCREEN_PROBE
# Exit 77 where not root: the package is still made and checked, but not installed.
set -uo pipefail

source_dir=$1
work=$2
probe=$3
title="Orbillo 2.00"
player=nobody
# shellcheck source=tests/smoke/xvfb_session.sh
source "$source_dir/tests/smoke/xvfb_session.sh"

game_pid=
installed=
player_home=
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    stop_xvfb
    [ -n "$installed" ] && dpkg --purge orbillo >/dev/null 2>&1
    [ -n "$player_home" ] && rm -rf "$player_home"
    [ -n "${XDG_RUNTIME_DIR_PRIVATE:-}" ] && rm -rf "$XDG_RUNTIME_DIR_PRIVATE"
}
trap cleanup EXIT


missing=$(xvfb_missing_tools)
for tool in lintian dpkg-deb dpkg-shlibdeps man setpriv; do
    command -v "$tool" >/dev/null 2>&1 || missing+="$tool "
done
[ -z "$missing" ] || fail "missing $missing(scripts/install-deps.sh installs them)"

mkdir -p "$work"
build_log=$work/package.log
step "making the package (log: $build_log)"
bash "$source_dir/scripts/package.sh" "$work/deb" >"$build_log" 2>&1 || {
    tail -n 30 "$build_log"
    fail "scripts/package.sh failed"
}
deb=$(tail -n 1 "$build_log")
[ -f "$deb" ] || fail "scripts/package.sh named no package: '$deb'"
step "made $deb"

lintian --fail-on error,warning --display-info "$deb" 2>&1 | grep -v 'running with root privileges'
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian found errors or warnings in $deb"
step "lintian: no error, no warning"

# The libraries come from dpkg-shlibdeps, so they name the Qt and sound libraries only if it saw
# every program and module that links them.
depends=", $(dpkg-deb -f "$deb" Depends),"
for library in libqt6widgets6 libsdl2-2.0-0 libvorbisfile3; do
    [[ "$depends" == *", $library "* || "$depends" == *", $library,"* ]] ||
        fail "Depends lacks $library:$depends"
done

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing the package needs root"
    exit 77
fi

# The package goes into the machine, which every run of this test shares: a run from another
# clone waits here until this one has purged it again (the lock goes with this shell's end).
exec {machine_lock}>/run/lock/orbillo-package-test.lock || fail "cannot open /run/lock/orbillo-package-test.lock"
step "waiting for any other run of this test on this machine"
flock -w 1800 "$machine_lock" || fail "another run of this test held the machine for 30 minutes"

# The test installs and purges the package: it must not take away a game someone installed.
# A removal that was asked for and cut short (a run of this test stopped in its purge) is no
# one's game any more: finish it.
read -r want status < <(dpkg-query -W -f='${db:Status-Want} ${db:Status-Status}\n' orbillo 2>/dev/null)
if [ -n "${status:-}" ] && [ "$status" != not-installed ]; then
    if [ "$want" = purge ] || [ "$want" = deinstall ]; then
        step "finishing an interrupted removal of orbillo ($want, $status)"
        dpkg --purge orbillo >/dev/null || fail "dpkg --purge orbillo could not finish the removal"
    else
        fail "orbillo is already on this machine ($status); dpkg --purge orbillo, then run again"
    fi
fi

installed=yes
dpkg -i "$deb" || fail "dpkg -i $deb failed"
[ -x /usr/games/orbillo ] || fail "no program /usr/games/orbillo"
manpage=$(man -w orbillo) || fail "man -w orbillo finds no manual page"
[ "$manpage" = /usr/share/man/man6/orbillo.6.gz ] || fail "man -w orbillo gives $manpage"
step "installed; manual page $manpage"

# A player who can write neither /usr/games nor anything of root's: the list belongs in their
# data folder and the sounds in a private folder of their own.
player_home=$(mktemp -d "${TMPDIR:-/tmp}/orbillo-player.XXXXXX") || fail "no home folder"
mkdir -p "$player_home/tmp"
GAME_LOG=$player_home/log
touch "$GAME_LOG"
chown -R "$player:" "$player_home"
prepare_runtime_dir || fail "no runtime folder"
chown "$player:" "$XDG_RUNTIME_DIR_PRIVATE"
start_xvfb || fail "no X server"
games_before=$(ls -A /usr/games)

# SDL's disk driver writes what the game plays into a file: the tune is heard only if the
# installed game found its sound module.
audio=$player_home/audio.raw
start_on_display "$GAME_LOG" setpriv --reuid="$player" --regid="$(id -g "$player")" \
    --clear-groups env HOME="$player_home" XDG_DATA_HOME="$player_home/data" \
    TMPDIR="$player_home/tmp" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" /usr/games/orbillo
game_pid=$STARTED_PID
window=$(wait_for_window "$title" 60 "$game_pid") || fail "no window titled '$title' from /usr/games/orbillo"
read -r wx wy ww wh < <(window_rect "$window")
step "window $window at $wx,$wy size ${ww}x${wh}"

# The first frames may come a little after the window is mapped.
shot=$work/installed.png
ball_list=()
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)); do
    import -window root "$shot" || fail "import could not take a screenshot"
    if board=$("$probe" board "$shot" "$wx" "$wy" "$ww" "$wh" 2>/dev/null); then
        read -r left top <<<"$board"
        balls=$("$probe" balls "$shot" "$left" "$top")
        read -ra ball_list <<<"$balls"
        [ "${#ball_list[@]}" -eq 5 ] && break
    fi
    sleep 0.2
done
[ "${#ball_list[@]}" -eq 5 ] || fail "no board with the five balls of a new game (see $shot)"
step "board with five balls on squares $balls"

sounds=
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)); do
    sounds=$(find "$player_home/tmp" -mindepth 2 -name J.wav -printf '%h\n' -quit)
    [ -n "$sounds" ] && break
    sleep 0.2
done
[ -n "$sounds" ] || fail "no private folder with the sound files in $player_home/tmp"
step "sounds in $sounds"

# True once the file holds a 16-bit sample louder than 32 (about -60 dBFS): not silence. The
# reader stops at the first such sample, so od is not part of a pipeline that pipefail judges.
heard() {
    [ -s "$1" ] &&
        awk '$1 > 32 || $1 < -32 { found = 1; exit } END { exit !found }' < <(od -An -v -td2 -w2 "$1")
}
deadline=$((SECONDS + 30))
until heard "$audio" || ((SECONDS >= deadline)); do sleep 0.5; done
heard "$audio" || fail "no tune heard at start-up ($(stat -c %s "$audio" 2>/dev/null || echo 0) bytes played)"
step "the start-up tune is heard"

close_game "$game_pid" "$window" || fail "the game did not end after $ESC_PRESSES presses of Esc"
wait "$game_pid"
code=$?
game_pid=
[ "$code" -eq 0 ] || fail "the game ended with status $code"
step "closed after $ESC_PRESSES presses of Esc"
[ -z "$(ls -A "$player_home/tmp")" ] || fail "left behind in the private folder: $(ls -AR "$player_home/tmp")"
[ "$(ls -A /usr/games)" = "$games_before" ] || fail "the game wrote into /usr/games: $(ls -A /usr/games)"

dpkg --purge orbillo || fail "dpkg --purge orbillo failed"
installed=
status=$(dpkg-query -W -f='${db:Status-Status}' orbillo 2>/dev/null)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "orbillo is still known to dpkg as $status"
# Folders such as /usr/share/man stay for the packages that share them; the package's files,
# and every folder of its own, must be gone.
left=()
while read -r path; do
    path=${path#.}
    path=${path%/}
    if [ -e "$path" ] || [ -L "$path" ]; then
        [ -d "$path" ] && [[ "$path" != *orbillo* ]] && continue
        left+=("$path")
    fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)
((${#left[@]} == 0)) || fail "left behind after dpkg --purge: ${left[*]}"
step "purged, nothing left"
