#!/usr/bin/env bash
# Runs a Windows program of the Windows build under Wine, as CTest's emulator: in the build's own
# Wine prefix (made on first use), with the build's libraries on the DLL path and Wine's chatter
# and first-run installers off.
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/wine-paths.sh
source "$here/wine-paths.sh"
program=$1
shift
build=${ORBILLO_WINDOWS_BUILD:-$here/../build-windows}
build=$(cd "$build" && pwd)
prefix_file=$build/orbillo-windows-prefix.txt
own_prefix=0
[ -n "${WINEPREFIX:-}" ] || own_prefix=1
export WINEPREFIX=${WINEPREFIX:-$build/wine}
# Of Wine's own messages only the loader's errors: a program whose libraries cannot be found
# ends before it prints a line, and this is then all that tells why.
export WINEDEBUG=${WINEDEBUG:--all,err+module}
# Neither .NET nor the HTML engine: a fresh prefix would offer to download them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64
# The build's prefix is made once, by the first of the runs that CTest starts side by side; the
# others wait for it. Its programs draw no window on whatever display the caller has (Wine's
# null display driver): the widget tests draw offscreen, and the test of the real window brings
# an X server and a prefix of its own. A prefix whose making failed is not marked ready, so the
# next run makes it again, and this one says why it could not.
if ((own_prefix)) && [ ! -e "$WINEPREFIX/.orbillo-ready" ]; then
  exec 8>"$build/wine.lock"
  flock 8
  if [ ! -e "$WINEPREFIX/.orbillo-ready" ]; then
    log=$build/wine-prefix.log
    if ! { DISPLAY='' wine wineboot -i &&
      DISPLAY='' wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f &&
      wineserver -w; } >"$log" 2>&1; then
      echo "wine-run: cannot make the Wine prefix $WINEPREFIX:" >&2
      tail -n 20 "$log" >&2
      exit 1
    fi
    touch "$WINEPREFIX/.orbillo-ready"
  fi
  exec 8>&-
fi
dll_path=""
if [ -r "$prefix_file" ]; then
  dll_path="$(wine_windows_path "$(cat "$prefix_file")/bin");"
fi
gcc_dlls=$(wine_windows_path "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")")
thread_dlls=$(wine_windows_path /usr/x86_64-w64-mingw32/lib)
export WINEPATH="$dll_path$gcc_dlls;$thread_dlls"
exec wine "$program" "$@"
