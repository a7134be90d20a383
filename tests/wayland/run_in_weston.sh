#!/usr/bin/env bash
# Runs a Qt test natively on Wayland inside a private headless weston, its screenshots kept in
# OUTPUT_FOLDER and the desktop's colour named in ORBILLO_DESKTOP, and ends with the test's
# status; a failure shows weston's log below the test's.
# usage: run_in_weston.sh TEST WAYLAND_PLUGIN OUTPUT_FOLDER   (exit 77: weston or the plugin missing)
set -uo pipefail

test_binary=$1
plugin=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/wayland/weston_session.sh
source "$here/weston_session.sh"

skip_when_missing "$(weston_missing_tools "$plugin")"

cleanup() {
    stop_weston
    [ -n "${XDG_RUNTIME_DIR_PRIVATE:-}" ] && rm -rf "$XDG_RUNTIME_DIR_PRIVATE"
}
trap cleanup EXIT

mkdir -p "$out" && rm -f "$out"/*.png
prepare_runtime_dir || exit 1
start_weston || exit 1
own_env
# A headless weston has no seat, and Qt 6.4's Wayland text input then asks the missing seat
# which way a text box's cursor leans, and crashes; no desktop a player uses is without one.
env "${OWN_ENV[@]}" QT_QPA_PLATFORM=wayland QT_IM_MODULE=none "WAYLAND_DISPLAY=$WESTON_SOCKET" \
    "ORBILLO_SHOTS=$out" "ORBILLO_DESKTOP=$DESKTOP_HEX" "$test_binary"
status=$?
((status == 0)) || sed 's/^/  weston: /' "$XDG_RUNTIME_DIR_PRIVATE/weston.log"
exit "$status"
