# Sourced by the fault scripts that run the real program in one case after another: each case
# its own folder, and a failure that ends its own case only, so that one run tells every case
# that failed. The sourcing script sets program (the game to copy) and work (its folder).

failures=0
case_name=
folder=

fail() {
    echo "FAIL ($case_name): $*"
    [ -s "$folder/log" ] && sed 's/^/  game: /' "$folder/log"
    failures=$((failures + 1))
    return 1
}

# A fresh folder for case $1 with its own copy of the game in game/, its own runtime folder in
# run/, which holds the home folder of the test's own environment, and a folder elsewhere/ that
# the game has no business touching.
new_case() {
    case_name=$1
    cases=$((${cases:-0} + 1))
    folder="$work/case-$cases"
    mkdir -p "$folder/game" "$folder/run/home" "$folder/elsewhere"
    chmod 700 "$folder/run"
    XDG_RUNTIME_DIR_PRIVATE=$folder/run
    cp "$program" "$folder/game/orbillo"
    echo "== $case_name"
}

# Ends the script: status 1 with the count if a case failed, else $1 and status 0.
end_cases() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures failure(s)"
        exit 1
    fi
    echo "$1"
    exit 0
}
