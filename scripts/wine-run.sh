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
own_prefix=0
[ -n "${WINEPREFIX:-}" ] || own_prefix=1
export WINEPREFIX=${WINEPREFIX:-$build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# Neither .NET nor the HTML engine: a fresh prefix would offer to download them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64
# The build's prefix is made once, by the first of the runs that CTest starts side by side; the
# others wait for it. Its programs draw no window on whatever display the caller has (Wine's
# null display driver): the widget tests draw offscreen, and the test of the real window brings
# an X server and a prefix of its own.
if ((own_prefix)) && [ ! -e "$WINEPREFIX/.orbillo-ready" ]; then
  exec 8>"$build/wine.lock"
  flock 8
  if [ ! -e "$WINEPREFIX/.orbillo-ready" ]; then
    DISPLAY= wine wineboot -i >/dev/null 2>&1 || true
    DISPLAY= wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.orbillo-ready"
  fi
  exec 8>&-
fi
dll_path=""
if [ -r "$prefix_file" ]; then
  dll_path="$(winepath -w "$(cat "$prefix_file")/bin" 2>/dev/null || true)"
fi
gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
thread_dlls=/usr/x86_64-w64-mingw32/lib
export WINEPATH="${dll_path:+$dll_path;}$(winepath -w "$gcc_dlls" 2>/dev/null);$(winepath -w "$thread_dlls" 2>/dev/null)"
exec wine "$program" "$@"
