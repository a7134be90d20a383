# shellcheck shell=bash
# What the tests of the real orbillo.exe under Wine share: a prefix of the test's own and the
# game installed into a folder of it, with the screen probe beside. Sourced after
# tests/smoke/xvfb_session.sh, tests/smoke/play_session.sh and scripts/wine-paths.sh, once the
# runtime folder and the X server are up.

# A prefix of the test's own, so that its server, its registry and its named objects are no
# other test's; Wine's chatter and first-run installers are off. Sets WINEPREFIX and the rest
# for every Wine program the test starts.
make_wine_prefix() {
    export WINEPREFIX=$XDG_RUNTIME_DIR_PRIVATE/wine WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    display_env
    env "${DISPLAY_ENV[@]}" WINEPREFIX="$WINEPREFIX" WINEARCH=win64 WINEDEBUG=-all \
        WINEDLLOVERRIDES="$WINEDLLOVERRIDES" wine wineboot -i \
        >"$XDG_RUNTIME_DIR_PRIVATE/wineboot.log" 2>&1 ||
        fail "no Wine prefix: $(tail -n 5 "$XDG_RUNTIME_DIR_PRIVATE/wineboot.log")"
    step "Wine prefix made"
}

# What a Windows installation of the game holds, as the build installs it: the program, its
# sound module, the Qt, SDL2, Ogg Vorbis and MinGW runtime libraries beside it, Qt's plugins in
# their folders. Then the probe, which reads the screenshots with the libraries of the build's
# prefix and ends its lines as Windows does, as the command in $probe.
# usage: install_windows_game BUILD FOLDER PROBE_EXE WINDOWS_PREFIX
install_windows_game() {
    local build=$1 folder=$2 probe_exe=$3 windows_prefix=$4 gcc_dlls probe_path='' dlls
    cmake --install "$build" --prefix "$folder" >"$XDG_RUNTIME_DIR_PRIVATE/install.log" 2>&1 ||
        fail "cannot install the program into $folder: $(tail -n 5 "$XDG_RUNTIME_DIR_PRIVATE/install.log")"
    gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
    for dlls in "$windows_prefix/bin" "$gcc_dlls" /usr/x86_64-w64-mingw32/lib; do
        probe_path+="${probe_path:+;}$(wine_windows_path "$dlls")" || fail "no Windows name for $dlls"
    done
    probe=$XDG_RUNTIME_DIR_PRIVATE/probe
    cat >"$probe" <<PROBE || fail "cannot write the probe's launcher"
#!/usr/bin/env bash
set -o pipefail
env WINEPATH='$probe_path' wine '$probe_exe' "\$@" 2>/dev/null | tr -d '\\r'
PROBE
    chmod +x "$probe"
}
