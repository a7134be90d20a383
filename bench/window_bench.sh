#!/usr/bin/env bash
# Measures the real program under a private Xvfb and prints a Markdown table: start-up and peak
# memory beside a bare Qt main window with a menu bar and a label (medians of interleaved runs,
# and their ratios), CPU idle and
# while a ball bounces, the bounce period and the duration of a traced move of 8 steps. A benchmark, not a test: it reports, it never fails on
# a figure. Needs the build's orbillo, bench tools and the smoke test's screen probe.
# usage: bench/window_bench.sh [BUILD_FOLDER]      (default: build)
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd) || exit 2
game=$build/orbillo
bare=$build/bench/orbillo_bare_window
watch=$build/bench/orbillo_screen_watch
probe=$build/tests/smoke/orbillo_screen_probe
# shellcheck source=tests/smoke/xvfb_session.sh
source "$root/tests/smoke/xvfb_session.sh"

runs=${RUNS:-7}
title="Orbillo 2.00"
bare_title="Orbillo bare window"
tick=$(getconf CLK_TCK)

for tool in "$game" "$bare" "$watch" "$probe"; do
    [ -x "$tool" ] || { echo "missing $tool: build first (cmake --build $build)" >&2; exit 2; }
done
missing=$(xvfb_missing_tools)
[ -z "$missing" ] || { echo "missing $missing(run scripts/install-deps.sh)" >&2; exit 2; }

# Everything this run makes (copies of the game, watcher reports, screenshots) lives in one
# folder that goes when it ends.
work=$(mktemp -d "${TMPDIR:-/tmp}/orbillo-bench.XXXXXX") || exit 1
export TMPDIR=$work
cleanup() {
    # Our programs still running, and only those: ids of ended ones may belong to others by now.
    # SIGKILL: how a run ends is not what is measured.
    local running
    mapfile -t running < <(jobs -pr)
    ((${#running[@]})) && kill -KILL "${running[@]}" 2>/dev/null
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
note() { echo "$*" >&2; }

prepare_runtime_dir && start_xvfb || exit 1
load_before=$(cut -d" " -f1-3 /proc/loadavg)
note "X server on $DISPLAY, $(nproc) cores, load average $load_before"

now_us() { echo $(($(date +%s%N) / 1000)); }

# Starts a program on the display and sets LAUNCH_US (the moment just before its exec) and PID.
launch() {
    local stamp
    stamp=$(mktemp)
    display_env
    (
        now_us >"$stamp"
        exec env "${DISPLAY_ENV[@]}" "$@" >/dev/null 2>&1
    ) &
    PID=$!
    while [ ! -s "$stamp" ]; do sleep 0.001; done
    LAUNCH_US=$(cat "$stamp")
    rm -f "$stamp"
}

# Starts the screen watcher in the background and waits until it has its first pictures.
start_watch() {
    WATCH_OUT=$(mktemp)
    start_on_display "$WATCH_OUT" "$watch" "$@"
    WATCH_PID=$STARTED_PID
    for _ in $(seq 1 300); do
        grep -q '^ready' "$WATCH_OUT" && return 0
        sleep 0.05
    done
    return 1
}
# Waits for the watcher and leaves its report in WATCH_RESULT. Not to be run in a subshell:
# only the shell that started the watcher can wait for it.
finish_watch() {
    wait "$WATCH_PID"
    WATCH_RESULT=$(cat "$WATCH_OUT")
    rm -f "$WATCH_OUT"
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_kib() { awk '/^VmHWM:/{print $2}' "/proc/$1/status"; }
median() { sort -n | awk '{v[NR]=$1} END{print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# ---- Start-up: launch to the window mapped and to its first pixels, both programs alike. ----
# The watcher sees the titled window mapped on the X server, and the first picture in a patch
# just inside the corner where both windows sit (3,36, the game's start-up place of 45,540 twips), black
# until then. Prints "mapped_ms painted_ms".
startup_once() {
    local folder=$1 name=$2
    shift 2
    start_watch --until-each-changed --window "$name" 30000 11,44,16,16 || return 1
    launch "$@"
    finish_watch
    awk -v t0="$LAUNCH_US" '
        $2 == "window" {m = $1}
        $1 ~ /^[0-9]+$/ && $2 == "0" && !p {p = $1}
        END {printf "%.1f %.1f\n", m ? (m - t0) / 1000 : -1, p ? (p - t0) / 1000 : -1}' <<<"$WATCH_RESULT"
    awk '/^done/{print $3}' <<<"$WATCH_RESULT" >>"$gaps"
    {
        kill -KILL "$PID"
        wait "$PID"
    } 2>/dev/null
    [ -n "$folder" ] && rm -rf "$folder"
    sleep 0.3
}
gaps=$work/gaps
game_maps=()
game_paints=()
bare_maps=()
bare_paints=()
note "start-up: 1 warm-up and $runs runs of each, alternating"
for run in $(seq 0 "$runs"); do
    folder=$(copy_game "$game")
    read -r gm gp < <(startup_once "$folder" "$title" "$folder/orbillo")
    read -r bm bp < <(startup_once "" "$bare_title" "$bare")
    if ((run > 0)); then
        game_maps+=("$gm")
        game_paints+=("$gp")
        bare_maps+=("$bm")
        bare_paints+=("$bp")
    fi
done
game_map=$(printf '%s\n' "${game_maps[@]}" | median)
game_paint=$(printf '%s\n' "${game_paints[@]}" | median)
bare_map=$(printf '%s\n' "${bare_maps[@]}" | median)
bare_paint=$(printf '%s\n' "${bare_paints[@]}" | median)
startup_gap=$(median <"$gaps")
note "  mapped: game ${game_maps[*]} ms; bare ${bare_maps[*]} ms"
note "  first pixels: game ${game_paints[*]} ms; bare ${bare_paints[*]} ms"

# ---- Peak memory: the game and the bare window side by side, once the tune is over. ----
# The tune is loaded after the window shows and freed 9 s after it starts,
# so the high-water mark is read 11 s after launch, when the tune has come and gone.
peak_after() {
    local seconds=$1
    shift
    local pids=() pid
    for program in "$@"; do
        launch "$program"
        pids+=("$PID")
    done
    sleep "$seconds"
    for pid in "${pids[@]}"; do printf '%s ' "$(peak_kib "$pid")"; done
    echo
    for pid in "${pids[@]}"; do
        {
            kill -KILL "$pid"
            wait "$pid"
        } 2>/dev/null
    done
}
game_peaks=()
bare_peaks=()
note "peak memory: $runs runs, game and bare window side by side"
for _ in $(seq 1 "$runs"); do
    folder=$(copy_game "$game")
    read -r gk bk < <(peak_after 11 "$folder/orbillo" "$bare")
    rm -rf "$folder"
    game_peaks+=("$gk")
    bare_peaks+=("$bk")
done
game_peak=$(printf '%s\n' "${game_peaks[@]}" | median)
bare_peak=$(printf '%s\n' "${bare_peaks[@]}" | median)
note "  VmHWM: game ${game_peaks[*]} KiB; bare ${bare_peaks[*]} KiB"

# ---- CPU of the untouched window. ----
# The game's tune plays for about 11 s from start-up, so its first 10 s are measured apart, and
# idle means 10 s after the tune, from 15 s on. The bare window gets the same schedule.
cpu_percent() {
    local pid=$1 seconds=$2 before
    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    awk -v d=$(($(cpu_ticks "$pid") - before)) -v hz="$tick" -v s="$seconds" \
        'BEGIN{printf "%.2f", d / hz / s * 100}'
}
untouched() {
    local pid=$1 first
    sleep 1
    first=$(cpu_percent "$pid" 10)
    sleep 4
    echo "$first $(cpu_percent "$pid" 10)"
}

launch "$bare"
bare_pid=$PID
wait_for_window "$bare_title" 30 "$bare_pid" >/dev/null || { note "bare window did not show"; exit 1; }
read -r bare_first bare_idle < <(untouched "$bare_pid")
{
    kill -KILL "$bare_pid"
    wait "$bare_pid"
} 2>/dev/null

folder=$(copy_game "$game")
launch "$folder/orbillo"
game_pid=$PID
window=$(wait_for_window "$title" 30 "$game_pid") || { note "game window did not show"; exit 1; }
read -r wx wy ww wh < <(window_rect "$window")
read -r game_first game_idle < <(untouched "$game_pid")
note "CPU first 10 s game $game_first %, bare $bare_first %; idle game $game_idle %, bare $bare_idle %"

# ---- The board: where it is and which squares hold balls, from a screenshot. ----
shot=$work/board.png
read_board() {
    import -window root "$shot"
    read -r left top < <("$probe" board "$shot" "$wx" "$wy" "$ww" "$wh")
    read -ra balls < <("$probe" balls "$shot" "$left" "$top")
}
square_rect() { echo "$((left + ($1 % 9) * 41 + 2)),$((top + ($1 / 9) * 41 + 2)),37,37"; }
click_square() {
    xdotool mousemove $((left + ($1 % 9) * 41 + 20)) $((top + ($1 / 9) * 41 + 20)) click 1
}
read_board
note "board at $left,$top; balls on ${balls[*]}"

# ---- CPU while a ball bounces with Sound off (each tick then pauses 0.15 s itself). ----
xdotool key F5
selected=${balls[0]}
click_square "$selected"
sleep 1
bounce_cpu=$(cpu_percent "$game_pid" 10)
note "bouncing CPU $bounce_cpu %"

# ---- Bounce period: every change of the selected square's picture over 6 s. ----
# Prints "mean min max count gap": the mean from the first to the last change, which the
# watcher's gap limits to +-2 gaps over the whole span, and the single intervals.
bounce_period() {
    start_watch 6000 "$(square_rect "$selected")" || return 1
    finish_watch
    awk '
        $1 ~ /^[0-9]+$/ && $2 == "0" {t[n++] = $1}
        /^done/ {gap = $3}
        END {
            if (n < 3) {print "- - - " n " " gap; exit}
            lo = 1e18; hi = 0
            for (i = 1; i < n; i++) {d = t[i] - t[i-1]; if (d < lo) lo = d; if (d > hi) hi = d}
            printf "%.1f %.1f %.1f %d %d\n", (t[n-1] - t[0]) / (n - 1) / 1000, lo / 1000, hi / 1000, n - 1, gap
        }' <<<"$WATCH_RESULT"
}
read -r off_mean off_min off_max off_n off_gap < <(bounce_period)
note "bounce period, Sound off: mean $off_mean ms (min $off_min, max $off_max, $off_n intervals)"
xdotool key F5
sleep 0.5
read -r on_mean on_min on_max on_n on_gap < <(bounce_period)
note "bounce period, Sound on: mean $on_mean ms (min $on_min, max $on_max, $on_n intervals)"

# ---- Traced move of 8 steps: a ball at one end of an otherwise empty row or column. ----
# Prints "source target neighbour" for such a ball, the neighbour being the first square the
# ball hops onto, or nothing.
find_straight_move() {
    local b r c i
    declare -A taken=()
    for b in "${balls[@]}"; do taken[$b]=1; done
    for b in "${balls[@]}"; do
        r=$((b / 9))
        c=$((b % 9))
        local row_free=1 col_free=1
        for i in $(seq 0 8); do
            ((i != c)) && [ -n "${taken[$((r * 9 + i))]:-}" ] && row_free=0
            ((i != r)) && [ -n "${taken[$((i * 9 + c))]:-}" ] && col_free=0
        done
        if ((row_free && c == 0)); then echo "$b $((r * 9 + 8)) $((b + 1))"; return; fi
        if ((row_free && c == 8)); then echo "$b $((r * 9)) $((b - 1))"; return; fi
        if ((col_free && r == 0)); then echo "$b $((72 + c)) $((b + 9))"; return; fi
        if ((col_free && r == 8)); then echo "$b $c $((b - 9))"; return; fi
    done
}
xdotool key F4
moves=()
totals=()
move_gaps=()
for _ in $(seq 1 30); do
    ((${#moves[@]} >= 4)) && break
    sleep 2
    read_board
    read -r source target neighbour < <(find_straight_move)
    if [ -z "${source:-}" ]; then
        # No ball can make a straight 8-step move here: deal a new game (Trace stays on).
        xdotool key F2
        continue
    fi
    start_watch 6000 "$(square_rect "$neighbour")" "$(square_rect "$target")" || continue
    # After 0.5 s of bouncing 3 ticks have passed and the move starts on the squashed frame
    # (2250 ms from the click); after 0.65 s, 4 ticks and the lifted frame (2100 ms).
    click_square "$source"
    sleep "$( ((${#moves[@]} % 2)) && echo 0.65 || echo 0.5)"
    click_us=$(now_us)
    click_square "$target"
    finish_watch
    result=$(awk -v c="$click_us" '
        $1 ~ /^[0-9]+$/ && $2 == "0" && !n {n = $1}
        $1 ~ /^[0-9]+$/ && $2 == "1" && !t {t = $1}
        /^done/ {gap = $3}
        END {if (n && t) printf "%.1f %.1f %d\n", (t - n) / 1000, (t - c) / 1000, gap}' <<<"$WATCH_RESULT")
    [ -n "$result" ] || continue
    read -r hop total gap <<<"$result"
    moves+=("$hop")
    totals+=("$total")
    move_gaps+=("$gap")
    note "move $source -> $target: first hop to target $hop ms, click to target $total ms"
    unset source
done

close_game "$game_pid" "$window"
wait "$game_pid"
game_status=$?

# ---- The table. ----
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{if (b > 0) printf "%.2f", a / b; else print "-"}'; }
verdict() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN{print (v != "-" && v >= lo && v <= hi) ? "yes" : "**no**"}'; }
mib() { awk -v k="$1" 'BEGIN{printf "%.1f MiB", k / 1024}'; }
map_ratio=$(ratio "$game_map" "$bare_map")
paint_ratio=$(ratio "$game_paint" "$bare_paint")
mem_ratio=$(ratio "$game_peak" "$bare_peak")
move_list=$(printf '%s, ' "${moves[@]}")
total_list=$(printf '%s, ' "${totals[@]}")
move_ok=yes
for m in "${moves[@]}"; do [ "$(verdict "$m" 2095 2105)" = yes ] || move_ok="**no**"; done
((${#moves[@]})) || move_ok="**not measured**"

cat <<EOF

Orbillo window benchmark, $(date -u +%Y-%m-%d), $(nproc) cores, load average before the run $load_before, Xvfb 1024x768x24, $(uname -m)

| measure | Orbillo | reference | within | method and resolution |
|---|---|---|---|---|
| start-up, launch to main window mapped (median of $runs) | $game_map ms | bare Qt main window $bare_map ms (ratio $map_ratio, at most 1.1) | $(verdict "$map_ratio" 0 1.1) | watcher queries the X server for the titled, mapped window every ~${startup_gap} µs (median gap) |
| start-up, launch to first pixels in the window (median of $runs) | $game_paint ms | bare Qt main window $bare_paint ms (ratio $paint_ratio, at most 1.1) | $(verdict "$paint_ratio" 0 1.1) | same watcher, 16x16 patch inside the window's corner |
| peak memory (VmHWM 11 s after launch, the tune over; median of $runs) | $(mib "$game_peak") | bare Qt main window $(mib "$bare_peak") (ratio $mem_ratio, at most 1.2) | $(verdict "$mem_ratio" 0 1.2) | /proc/PID/status, both programs side by side in each run |
| CPU, first 10 s after the window shows (tune playing) | $game_first % of a core | bare window $bare_first % | info | as below |
| CPU idle, 10 s from 15 s on | $game_idle % of a core | below 1 % (bare window $bare_idle %) | $(verdict "$game_idle" 0 0.999) | /proc/PID/stat utime+stime, 1/$tick s ticks: $(awk -v hz="$tick" 'BEGIN{print 100 / hz / 10}') % |
| CPU, ball bouncing, Sound off, 10 s | $bounce_cpu % of a core | below 3 % | $(verdict "$bounce_cpu" 0 2.999) | as above |
| bounce period, Sound off | $off_mean ms (single $off_min..$off_max, $off_n intervals) | 150 ms ± 5 | $(verdict "$off_mean" 145 155) | watcher on the square, polls every ~$off_gap µs; mean over 6 s good to ±$(awk -v g="$off_gap" -v n="$off_n" 'BEGIN{if (n > 0) printf "%.2f", 2 * g / 1000 / n; else print "-"}') ms |
| bounce period, Sound on | $on_mean ms (single $on_min..$on_max, $on_n intervals) | 150 ms ± 5 | $(verdict "$on_mean" 145 155) | as above, ±$(awk -v g="$on_gap" -v n="$on_n" 'BEGIN{if (n > 0) printf "%.2f", 2 * g / 1000 / n; else print "-"}') ms |
| traced move of 8 steps, first hop to ball on target | ${move_list%, } ms | 300 × (8 − 1) = 2100 ms ± 5 | $move_ok | watcher on the first hop's square and the target, polls every ~$(printf '%s\n' "${move_gaps[@]}" | median) µs: ± that per figure |
| traced move of 8 steps, click to ball on target | ${total_list%, } ms | 2100 or 2250 ms, plus the click's way through X | info | clock read just before xdotool clicks; alternate moves wait 0.5 s (squashed start) and 0.65 s (lifted start) after selecting |

Ratios to the bare window: mapped $map_ratio, first pixels $paint_ratio, peak memory $mem_ratio.

Game exit status after Esc: $game_status. Start-up runs, mapped / first pixels (ms): game ${game_maps[*]} / ${game_paints[*]}; bare ${bare_maps[*]} / ${bare_paints[*]}. Peak memory runs (KiB): game ${game_peaks[*]}; bare ${bare_peaks[*]}.
EOF
