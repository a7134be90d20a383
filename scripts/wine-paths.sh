# shellcheck shell=bash
# The names a Wine prefix gives a file, worked out from the prefix's drives as Wine itself does,
# without starting a Windows program. winepath starts one for every name, and on a loaded
# machine such a start now and then fails, printing its complaint where the name should be; a
# DLL path made of that loses the folders it names, and the program then cannot start.
# Sourced by scripts/wine-run.sh and the tests that run Windows programs.
#   wine_windows_path UNIX_PATH     Z:\... (Wine's drive for the Unix root, in every prefix)
#   wine_unix_path 'C:\...'         the Unix path of a name on one of the prefix's drives
# Both read WINEPREFIX and fail with a message on a name they cannot give.

wine_windows_path() {
    local path drive=${WINEPREFIX:?}/dosdevices/z:
    [ "$(readlink "$drive")" = / ] || {
        echo "wine-paths: the prefix $WINEPREFIX has no drive Z: for the Unix root" >&2
        return 1
    }
    path=$(realpath -ms -- "$1") || return 1
    printf 'Z:%s\n' "${path//\//\\}"
}

wine_unix_path() {
    local name=$1 letter drive
    [[ $name =~ ^([A-Za-z]):(\\.*)?$ ]] || {
        echo "wine-paths: '$name' is not a name on a drive" >&2
        return 1
    }
    letter=${BASH_REMATCH[1],,}
    drive=$(readlink -f "${WINEPREFIX:?}/dosdevices/$letter:")
    [ -d "$drive" ] || {
        echo "wine-paths: the prefix $WINEPREFIX has no drive ${letter^^}:" >&2
        return 1
    }
    name=${BASH_REMATCH[2]:-}
    name=${name//\\//}
    realpath -ms -- "$drive$name"
}
