#!/usr/bin/env bash
# Runs a Windows program of the Windows build under Wine, as CTest's emulator: in the build's own
# Wine prefix (made on first use), with the build's libraries on the DLL path and Wine's chatter
# and first-run installers off.
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
shift
build=${ORBILLO_WINDOWS_BUILD:-$here/../build-windows}
build=$(cd "$build" && pwd)
prefix_file=$build/orbillo-windows-prefix.txt
export WINEPREFIX=${WINEPREFIX:-$build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# Neither .NET nor the HTML engine: a fresh prefix would offer to download them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64
# The prefix is made once, under a lock: tests that CTest starts side by side (and the test
# discovery of a parallel build) would otherwise each begin to make it, and trip over one another.
ready=$WINEPREFIX/.orbillo-prefix-ready
if [ ! -e "$ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -e "$ready" ]; then
    wineboot -i >/dev/null 2>&1
    # Until the server has written the new prefix out and gone.
    wineserver -w
    touch "$ready"
  fi
  exec 9>&-
fi
dll_path=""
if [ -r "$prefix_file" ]; then
  dll_path="$(winepath -w "$(cat "$prefix_file")/bin" 2>/dev/null || true)"
fi
gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
thread_dlls=/usr/x86_64-w64-mingw32/lib
export WINEPATH="${dll_path:+$dll_path;}$(winepath -w "$gcc_dlls" 2>/dev/null);$(winepath -w "$thread_dlls" 2>/dev/null)"
exec wine "$program" "$@"
