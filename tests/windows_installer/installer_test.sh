#!/usr/bin/env bash
# The Windows installer as a player meets it, under Wine in a Windows of the test's own (its own
# prefix, X server and environment): installed silently for the player alone, its files, its
# Start-menu entry and its entry among the installed programs checked; the game started from that
# entry, seen keeping its files beside itself and closed; uninstalled as the list of programs
# does it, without a trace. While the game runs, installing again, over it or into another
# folder, fails and touches nothing. Then installed into a folder that holds the player's
# winners list, installed again over itself, moved to another folder, which takes the list
# along, and back to one with a list of its own, which leaves it where it was; uninstalled: the
# player's files alone stay.
# usage: installer_test.sh SOURCE BUILD INSTALLER TREE VERSION PUBLISHER WORK
#   TREE is the install tree the installer is made of; WORK a folder of the test's own.
# Exit 77 where Wine or the X tools are missing, which install-deps.sh --windows prevents.
set -uo pipefail

source_dir=$1
build=$2
installer=$3
tree=$4
version=$5
publisher=$6
work=$7
title="Orbillo 2.00"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orbillo'
# shellcheck source=tests/smoke/xvfb_session.sh
source "$source_dir/tests/smoke/xvfb_session.sh"
# shellcheck source=scripts/wine-paths.sh
source "$source_dir/scripts/wine-paths.sh"

missing=$(xvfb_missing_tools)
for tool in wine wineboot wineserver cmp wrestool strings; do
    command -v "$tool" >/dev/null 2>&1 || missing+="$tool "
done
skip_when_missing "$missing"

game_pid=
cleanup() {
    # Every Windows process of the test's prefix, the game included, ends with its wineserver.
    [ -n "${WINE_ENV:-}" ] && wine_env wineserver -k >/dev/null 2>&1
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    # The prefix is some 700 MB; the logs and the screenshot stay.
    [ -n "${prefix:-}" ] && rm -rf "$prefix"
    stop_xvfb
    [ -n "${XDG_RUNTIME_DIR_PRIVATE:-}" ] && rm -rf "$XDG_RUNTIME_DIR_PRIVATE"
}
trap cleanup EXIT

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
step "making the installer (log: $work/installer.log)"
cmake --build "$build" --target orbillo-installer >"$work/installer.log" 2>&1 || {
    tail -n 30 "$work/installer.log"
    fail "the target orbillo-installer failed"
}
[ -f "$installer" ] || fail "no installer $installer"
step "made $(basename "$installer"), $(stat -c %s "$installer") bytes"
# What Explorer's properties say of it.
mapfile -t strings < <(wrestool -x --raw --type=16 "$installer" 2>/dev/null | strings -el)
for pair in ProductName=Orbillo ProductVersion=$version FileVersion=$version "CompanyName=$publisher"; do
    found=no
    for i in "${!strings[@]}"; do
        [ "${strings[$i]}=${strings[$((i + 1))]:-}" = "$pair" ] && found=yes
    done
    [ $found = yes ] || fail "the installer's version block lacks $pair: ${strings[*]}"
done

prepare_runtime_dir || fail "no runtime folder"
start_xvfb || fail "no X server"

# The environment of every Windows program of the test: the test's own (own_env), its display,
# its prefix, no chatter, neither .NET nor the HTML engine to download, SDL's silent audio, and
# no DLL path: the game must run from its folder alone.
prefix=$work/wine
own_env
WINE_ENV=(-u WINEPATH -u WINEDLLPATH -u WINELOADER -u WINESERVER "${OWN_ENV[@]}" "DISPLAY=$DISPLAY" "WINEPREFIX=$prefix" WINEARCH=win64 WINEDEBUG=-all
    "WINEDLLOVERRIDES=mscoree,mshtml=" SDL_AUDIODRIVER=dummy)
wine_env() { env "${WINE_ENV[@]}" "$@"; }
# Waits until every process of the prefix has ended: an uninstaller runs on from a copy of itself
# after the one started has returned. wineserver -w stops with the last of them.
wine_settled() { wine_env wineserver -w; }
# A Windows environment variable as the prefix's programs see it.
windows_variable() { wine_env wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unix_path() { WINEPREFIX=$prefix wine_unix_path "$1"; }

step "making a Windows in $prefix"
wine_env wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot -i failed: $(tail -n 5 "$work/wineboot.log")"
wine_settled
local_app_data=$(windows_variable LOCALAPPDATA)
app_data=$(windows_variable APPDATA)
[ -n "$local_app_data" ] && [ -n "$app_data" ] || fail "the prefix names no LOCALAPPDATA or APPDATA"
folder_windows="$local_app_data\\Programs\\Orbillo"
folder=$(unix_path "$folder_windows")
shortcut_windows="$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Orbillo.lnk"
shortcut=$(unix_path "$shortcut_windows")
[ -n "$folder" ] && [ -n "$shortcut" ] || fail "no Unix name for the install folder"
installer_windows=$(WINEPREFIX=$prefix wine_windows_path "$installer") || fail "no Windows name for $installer"
# Makes $1, a Windows name, the install folder the checks below look at.
use_folder() {
    folder_windows=$1
    folder=$(unix_path "$folder_windows") || fail "no Unix name for $folder_windows"
}

# Everything in the Windows drive, but the temporary folders (the uninstaller runs from a copy
# there) and the shared folder of the player's programs, which Windows keeps once made.
programs=./$(realpath -m --relative-to="$prefix/drive_c" "$(unix_path "$local_app_data\\Programs")")
drive_files() {
    (cd "$prefix/drive_c" && find . -path ./windows/temp -prune -o -path './users/*/Temp' -prune \
        -o -print) | grep -vxF "$programs" | sort
}
drive_files >"$work/drive-before.txt"

# Runs the installer silently with the arguments given (/D=FOLDER), which has ended once wine
# returns and the prefix is settled.
run_installer() {
    wine_env wine "$installer_windows" /S "$@" >>"$work/wine.log" 2>&1 ||
        fail "the installer ${*:+($*) }ended with status $?"
    wine_settled
}

# The registry entry of the install as name=value lines, in REG_VALUES; empty when there is none.
read_entry() {
    REG_VALUES=$(wine_env wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r' |
        sed -n 's/^    \([^ ]*\)    REG_[A-Z_]*    \(.*\)$/\1=\2/p')
}
entry_value() { sed -n "s/^$1=//p" <<<"$REG_VALUES"; }

# The folder holds the install tree byte for byte, with the uninstaller beside it, and nothing
# else but the files named as arguments.
check_installed_files() {
    local listed expected extra
    listed=$( (cd "$folder" && find . -type f | sort) )
    expected=$( ( (cd "$tree" && find . -type f) && echo ./uninstall.exe &&
        for extra in "$@"; do echo "./$extra"; done) | sort)
    [ "$listed" = "$expected" ] ||
        fail "the install folder holds other files than the install tree: $(diff <(echo "$expected") <(echo "$listed") | grep '^[<>]' | head -n 20)"
    while read -r file; do
        cmp -s "$tree/$file" "$folder/$file" || fail "$file is not installed as it is in the install tree"
    done < <(cd "$tree" && find . -type f)
}

# The entry in the list of installed programs, value by value.
check_entry() {
    local tree_kib size
    read_entry
    [ -n "$REG_VALUES" ] || fail "no registry key $uninstall_key"
    local -A expected=(
        [DisplayName]=Orbillo
        [DisplayVersion]=$version
        [Publisher]=$publisher
        [DisplayIcon]="$folder_windows\\orbillo.exe,0"
        [InstallLocation]=$folder_windows
        [UninstallString]="\"$folder_windows\\uninstall.exe\""
        [QuietUninstallString]="\"$folder_windows\\uninstall.exe\" /S"
        [NoModify]=0x1
        [NoRepair]=0x1
    )
    for name in "${!expected[@]}"; do
        [ "$(entry_value "$name")" = "${expected[$name]}" ] ||
            fail "$name is '$(entry_value "$name")', not '${expected[$name]}'"
    done
    # In KiB, as Windows shows it: the folder's size, the uninstaller with it.
    tree_kib=$(du -sk --apparent-size "$tree" | cut -f1)
    size=$(($(entry_value EstimatedSize)))
    ((size >= tree_kib && size <= tree_kib + 1024)) ||
        fail "EstimatedSize is $size KiB for an install tree of $tree_kib KiB"
}

# Uninstalls as Settings > Apps does it quietly: the entry's own command, then a wait for the
# copy of the uninstaller that does the work.
uninstall() {
    local command program arguments
    read_entry
    command=$(entry_value QuietUninstallString)
    [[ $command =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "QuietUninstallString is '$command'"
    program=${BASH_REMATCH[1]}
    arguments=${BASH_REMATCH[2]}
    # shellcheck disable=SC2086  # the entry's arguments, as Windows splits them
    wine_env wine "$program" $arguments >>"$work/wine.log" 2>&1 || fail "the uninstaller ended with status $?"
    wine_settled
    read_entry
    [ -z "$REG_VALUES" ] || fail "the uninstaller left the registry key $uninstall_key"
    [ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
}

# ---- A first install, played once, and uninstalled. ----
[ ! -e "$folder" ] || fail "$folder exists before any install"
run_installer
check_installed_files
check_entry
[ -f "$shortcut" ] || fail "no Start-menu entry at $shortcut"
step "installed in $folder_windows: the install tree, the uninstaller, the entry and the shortcut"

# The game as a player starts it, from the Start menu. Its window names its process (Wine's
# _NET_WM_PID), which must be the installed program: start returns once it has started it.
GAME_LOG=$work/game.log
wine_env wine start "$shortcut_windows" >"$GAME_LOG" 2>&1 || fail "start of the Start-menu entry ended with status $?"
deadline=$((SECONDS + 120))
window=
until [ -n "$window" ] || ((SECONDS >= deadline)); do
    window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] || sleep 0.2
done
[ -n "$window" ] || fail "no window titled '$title' from the Start-menu entry"
game_pid=$(xdotool getwindowpid "$window") || fail "the game's window names no process"
program=$(tr '\0' '\n' <"/proc/$game_pid/cmdline" | head -n 1)
[ "$program" = "$folder_windows\\orbillo.exe" ] || fail "the Start-menu entry started '$program'"
step "the Start-menu entry started $program: window $window"
# Installed for the player alone, the game keeps its files beside itself.
sounds=(Zuviz.mid J.wav N.wav D.wav C.wav)
all_sounds_there() {
    local made
    for made in "${sounds[@]}"; do [ -f "$folder/$made" ] || return 1; done
}
deadline=$((SECONDS + 60))
until all_sounds_there || ((SECONDS >= deadline)); do sleep 0.2; done
all_sounds_there || fail "the game did not write its sound files beside itself in $folder: $(ls "$folder")"
import -window root "$work/game.png" || fail "import could not take a screenshot"
# Uninstalled while it runs, the game keeps its install: nothing is removed. The uninstaller
# runs in place here (_?=) so that its end can be waited for while the game goes on.
wine_env wine "$folder_windows\\uninstall.exe" /S "_?=$folder_windows" >>"$work/wine.log" 2>&1 &&
    fail "the uninstaller succeeded while the game ran"
check_installed_files "${sounds[@]}"
read_entry
[ -n "$REG_VALUES" ] && [ -f "$shortcut" ] || fail "the uninstaller took the entry or the shortcut while the game ran"
step "an uninstall while the game runs removes nothing"
# Nor does an install, over the running game or into another folder: Setup finds the game's
# lock, stops before the earlier install's uninstaller runs and fails as an install the script
# aborted does (status 2). The installer returns before the game: no wait for the prefix to
# settle. The other folder's name has no space: Wine would quote the argument, and Setup reads
# /D= unquoted alone.
other_windows="$local_app_data\\Games\\Orbillo"
other=$(unix_path "$other_windows") || fail "no Unix name for $other_windows"
for target in "$folder_windows" "$other_windows"; do
    wine_env wine "$installer_windows" /S "/D=$target" >>"$work/wine.log" 2>&1
    status=$?
    ((status == 2)) || fail "Setup into $target ended with status $status while the game ran"
    check_installed_files "${sounds[@]}"
    check_entry
    [ -f "$shortcut" ] || fail "Setup into $target took the Start-menu entry while the game ran"
    [ ! -e "$other" ] || fail "Setup into $target made $other while the game ran: $(ls "$other")"
done
step "an install while the game runs fails and changes nothing"
close_game "$game_pid" "$window" || fail "the game did not end after $ESC_PRESSES presses of Esc"
game_pid=
wine_settled
check_installed_files
step "played and closed after $ESC_PRESSES presses of Esc; its sound files are gone again"

uninstall
[ ! -e "$folder" ] || fail "the uninstaller left $folder: $(cd "$folder" && find . | head -n 20)"
drive_files >"$work/drive-after.txt"
left=$(diff "$work/drive-before.txt" "$work/drive-after.txt" | grep '^[<>]')
[ -z "$left" ] || fail "the drive is not as before the install: $(head -n 20 <<<"$left")"
step "uninstalled: no file, no shortcut, no registry key left"

# ---- The player's list survives installs and an uninstall. ----
# A list kept from an earlier install and a copy of one the game could not read: the player's.
mkdir -p "$folder" || fail "cannot make $folder"
printf 'a winners list\r\n' >"$folder/Winn"
printf 'an unreadable list\r\n' >"$folder/Winn.unreadable-1"
cp "$folder/Winn" "$work/Winn" && cp "$folder/Winn.unreadable-1" "$work/Winn.unreadable-1" ||
    fail "cannot keep copies of the player's files"
run_installer
check_installed_files Winn Winn.unreadable-1
# Installed again over itself: the installer runs the earlier install's uninstaller first.
run_installer
check_installed_files Winn Winn.unreadable-1
check_entry
cmp -s "$work/Winn" "$folder/Winn" && cmp -s "$work/Winn.unreadable-1" "$folder/Winn.unreadable-1" ||
    fail "installing changed the player's files"
step "installed twice into a folder with the player's list, which is as it was"

# Moved: installed into another folder, the earlier install is removed and the player's files
# go with the game, so the earlier folder goes too.
first_windows=$folder_windows
first=$folder
run_installer "/D=$other_windows"
use_folder "$other_windows"
check_installed_files Winn Winn.unreadable-1
check_entry
cmp -s "$work/Winn" "$folder/Winn" && cmp -s "$work/Winn.unreadable-1" "$folder/Winn.unreadable-1" ||
    fail "the player's files did not move with the game"
[ ! -e "$first" ] || fail "the earlier folder stays: $(cd "$first" && find . | head -n 20)"
step "moved to $other_windows with the player's files"
# Moved back into a folder that has come to hold a list of its own: that one is kept, and the
# earlier list stays where it was, in a folder of its own; the copy, which meets none, moves.
mkdir -p "$first" && printf 'another winners list\r\n' >"$first/Winn" || fail "cannot write $first/Winn"
cp "$first/Winn" "$work/Winn-kept" || fail "cannot keep a copy of $first/Winn"
run_installer "/D=$first_windows"
use_folder "$first_windows"
check_installed_files Winn Winn.unreadable-1
check_entry
cmp -s "$work/Winn-kept" "$folder/Winn" || fail "moving replaced the list that was in $first_windows"
[ "$(cd "$other" && find . -mindepth 1)" = ./Winn ] && cmp -s "$work/Winn" "$other/Winn" ||
    fail "the earlier list did not stay alone in $other: $(cd "$other" && find . | head -n 20)"
step "moved back to a folder with its own list, which is kept; the earlier list stays in $other_windows"
# The list the last uninstall is to leave.
cp "$work/Winn-kept" "$work/Winn" || fail "cannot keep a copy of the list"

# What a run cut short leaves beside the program: the sounds and the temporary files of a save.
for made in Zuviz.mid J.wav N.wav D.wav C.wav J.wav.a1B2c3.tmp Winn.x9Y8z7.tmp; do
    printf 'left by a run' >"$folder/$made" || fail "cannot write $folder/$made"
done
uninstall
left=$( (cd "$folder" && find . -mindepth 1 | sort) )
[ "$left" = "$(printf './Winn\n./Winn.unreadable-1')" ] ||
    fail "the uninstaller left other than the player's files: $(head -n 20 <<<"$left")"
cmp -s "$work/Winn" "$folder/Winn" && cmp -s "$work/Winn.unreadable-1" "$folder/Winn.unreadable-1" ||
    fail "uninstalling changed the player's files"
step "uninstalled: the folder holds the player's two files alone"
echo PASS
