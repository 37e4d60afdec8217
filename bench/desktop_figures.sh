#!/usr/bin/env bash
# The program's own figures at 540 x 960 in a virtual display: time to the window, a returning
# user's time to the home screen, memory (PSS) on the home screen with the character moving, and
# CPU on the home screen, in sleep mode and minimised. Where gnome-clocks is installed it is
# measured in the same run (GSK_RENDERER=cairo) for comparison. Prints "figure<TAB>Lark<TAB>
# gnome-clocks<TAB>target" lines.
#   desktop_figures.sh BIN_DIR
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
shots=$work/shots
runs=${LARK_BENCH_RUNS:-3}
pids=()
# shellcheck source=../tests/e2e/drive.sh
source "$here/../tests/e2e/drive.sh"
PrivateHome
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    StopDisplay
    rm -rf "$work"
}
trap cleanup EXIT
StartDisplay || { echo "no X display" >&2; exit 1; }

now() { date +%s.%N; }
elapsed() { awk -v a="$(now)" -v b="$1" 'BEGIN { printf "%.3f", a - b }'; }
# Waits until the process shows a window, for 30 seconds at most; prints the seconds since START.
WaitWindow() {
    local pid=$1 start=$2
    while awk -v e="$(elapsed "$start")" 'BEGIN { exit !(e < 30) }'; do
        # A search can hang while a program holds the display; each one is cut short.
        if [ -n "$(timeout 2 xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)" ]; then
            elapsed "$start"
            return 0
        fi
        sleep 0.005
    done
    echo nan
}
Pss() { awk '/^Pss:/ { printf "%.0f", $2 / 1024 }' "/proc/$1/smaps_rollup"; }
Ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# CPU share of one core over SECONDS.
Cpu() {
    local pid=$1 seconds=$2 before after hz
    hz=$(getconf CLK_TCK)
    before=$(Ticks "$pid")
    sleep "$seconds"
    after=$(Ticks "$pid")
    awk -v a="$after" -v b="$before" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * (a - b) / (hz * s) }'
}
Median() { sort -g | awk '{ a[NR] = $1 } END { print (NR ? a[int((NR + 1) / 2)] : "nan") }'; }

# A returning user: the first run done once, then copied for each boot.
returning=$work/returning
FirstRunOf "$returning" "$work/prepare.log"
kill -TERM "$pid"
wait "$pid" || true

window=() home=()
for run in $(seq "$runs"); do
    data=$work/run$run
    cp -a "$returning" "$data"
    start=$(now)
    "$bin/lark" --data-dir "$data" --size 540x960 > "$work/run$run.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    window+=("$(WaitWindow "$pid" "$start")")
    shown=nan
    for _ in $(seq 200); do
        if OnHomeOrNews; then shown=$(elapsed "$start"); break; fi
        sleep 0.05
    done
    home+=("$shown")
    if [ "$run" = "$runs" ]; then
        # The unread news open over the home screen a moment after it: OK, then the home screen.
        for _ in $(seq 10); do IsPink 220 800 && break; sleep 0.5; done
        ! IsPink 220 800 || Tap 270 800 2
        sleep 8
        Shot home
        lark_pss=$(Pss "$pid")
        lark_home_cpu=$(Cpu "$pid" 20)
        Tap 55 905 4       # sleep mode
        Shot sleep
        lark_sleep_cpu=$(Cpu "$pid" 20)
        Tap 270 480 3      # wake the screen again
        # A window manager of the simplest kind, so that the window can be minimised.
        if command -v twm >/dev/null; then
            twm >/dev/null 2>&1 &
            wm=$!
            pids+=("$wm")
            sleep 2
            xdotool windowminimize "$(xdotool search --onlyvisible --pid "$pid" | head -1)" || true
            sleep 3
            lark_min_cpu=$(Cpu "$pid" 20)
            # It would hold the next program's window for the user to place.
            kill "$wm" 2>/dev/null || true
        fi
    fi
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done
lark_window=$(printf '%s\n' "${window[@]}" | Median)
lark_home=$(printf '%s\n' "${home[@]}" | Median)

clocks_window=- clocks_pss=-
if command -v gnome-clocks >/dev/null; then
    times=()
    for run in $(seq "$runs"); do
        start=$(now)
        GSK_RENDERER=cairo gnome-clocks > "$work/clocks$run.log" 2>&1 &
        pid=$!
        pids+=("$pid")
        times+=("$(WaitWindow "$pid" "$start")")
        if [ "$run" = "$runs" ]; then
            sleep 10
            clocks_pss=$(Pss "$pid")
        fi
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    clocks_window=$(printf '%s\n' "${times[@]}" | Median)
fi

target_window=-
[ "$clocks_window" = - ] || target_window=$(awk -v c="$clocks_window" 'BEGIN { printf "<= %.2f s", 0.6 * c }')
printf 'Window shown (s)\t%.2f\t%s\t%s\n' "$lark_window" "$clocks_window" "$target_window"
printf 'Home screen, returning user (s)\t%.2f\t-\t<= 3 s\n' "$lark_home"
printf 'Memory on the home screen (MB PSS)\t%s\t%s\t%s\n' "$lark_pss" "$clocks_pss" "<= ${clocks_pss} MB"
printf 'CPU on the home screen (%% of a core)\t%s\t-\t<= 10\n' "$lark_home_cpu"
printf 'CPU in sleep mode (%% of a core)\t%s\t-\t<= 5\n' "$lark_sleep_cpu"
printf 'CPU minimised (%% of a core)\t%s\t-\t<= 0.5\n' "${lark_min_cpu:--}"
[ -z "${LARK_BENCH_SHOTS:-}" ] || cp -r "$shots" "$LARK_BENCH_SHOTS"
