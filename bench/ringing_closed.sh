#!/usr/bin/env bash
# The first sound of a ring with Lark closed: a returning user's data (the first run and an alarm
# set in the window, done once), then for each ring a fresh copy of it, the ring stored a few
# seconds ahead with the alarm daemon waiting and no Lark running, and the time from the ring's
# instant to the first non-silent sample that reaches the sound output. The output is SDL's disk
# driver, which writes each mixed buffer to a file as a sound card would take it, at the card's
# pace; a watcher notes when the file first holds a sample other than silence.
# Prints one "figure<TAB>Lark<TAB>gnome-clocks<TAB>target" line, and each ring on standard error.
#   ringing_closed.sh BIN_DIR
set -euo pipefail
bin=$(cd "$1" && pwd -P)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
data=$work/data
# shellcheck disable=SC2034  # where drive.sh's Shot puts the first run's pictures
shots=$work/shots
rings=${LARK_BENCH_RINGS:-5}
# Between storing the ring and its instant: time for the daemon to start and wait.
readonly kLead=4
# How long after the instant a ring may stay silent before it counts as lost.
readonly kSilentLimit=20
# How often the watcher looks at the sound output, in seconds.
readonly kLook=0.002
pids=()
# shellcheck source=../tests/e2e/drive.sh
source "$here/../tests/e2e/drive.sh"
PrivateHome
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/sound.raw SDL_DISKAUDIOFILEIN=$work/microphone.raw

# The daemon and the ringing Lark are started by others, so they are found by their data folder.
DaemonPid() { pgrep -f -- "lark-alarmd.*--data-dir $data" | head -1 || true; }
RingingPid() { pgrep -f -- "/lark --data-dir $data" | head -1 || true; }
# Ends one process and waits for it, for ten seconds at most before it is killed.
End() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
}
EndRing() { End "$(DaemonPid)"; End "$(RingingPid)"; }
cleanup() {
    EndRing
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    StopDisplay
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "ringing_closed: $*" >&2; tail -20 "$work"/*.log >&2 || true; exit 1; }

# Prints the wall time at which FILE first holds a non-zero byte (float silence is all zeros), or
# fails once the wall clock passes DEADLINE.
FirstSound() {
    perl -MTime::HiRes=time,sleep -e '
        my ($file, $deadline, $look) = @ARGV;
        my $seen = 0;
        while (time < $deadline) {
            if (open(my $in, "<:raw", $file)) {
                my $size = -s $in;
                $seen = 0 if $size < $seen;    # opened afresh
                if ($size > $seen && seek($in, $seen, 0)) {
                    my $got = read($in, my $bytes, $size - $seen);
                    if ($bytes =~ /[^\0]/) { printf "%.3f\n", time; exit 0; }
                    $seen += $got;
                }
                close $in;
            }
            sleep $look;
        }
        exit 1;' "$1" "$2" "$kLook"
}

StartDisplay || fail "no X display"

# The returning user: the first run, then an alarm set in the window, a day ahead (the minute drum
# one back), and Lark closed.
FirstRunOf "$data" "$work/prepare.log"
for _ in $(seq 30); do OnHome && break; sleep 1; done
OnHome || fail "the first run did not end on the home screen"
Tap 480 904 2       # the menu
Tap 330 142 4       # the alarm row
Tap 270 905 3       # add an alarm
xdotool mousemove 354 200 click 5
sleep 2
Tap 440 904 4       # save
kill -TERM "$pid"
wait "$pid" || fail "Lark did not end cleanly"
[ "$("$bin/lark-alarmd" --data-dir "$data" --list | grep -c .)" = 1 ] || fail "the alarm was not registered"
End "$(DaemonPid)"
cp -a "$data" "$work/returning"

late=()
for ring in $(seq "$rings"); do
    rm -rf "$data" "$SDL_DISKAUDIOFILE"
    cp -a "$work/returning" "$data"
    at=$(($(date +%s) + kLead))
    sed -E "s/(\"at\": )[0-9]+/\1$at/; s/(\"deliveredAt\": )[0-9]+/\1null/" "$work/returning/alarms.json" \
        > "$data/alarms.json.part"
    mv "$data/alarms.json.part" "$data/alarms.json"
    "$bin/lark-alarmd" --data-dir "$data" --detach || fail "the daemon did not start"
    if heard=$(FirstSound "$SDL_DISKAUDIOFILE" $((at + kSilentLimit))); then
        late+=("$(awk -v h="$heard" -v a="$at" 'BEGIN { printf "%.3f", h - a }')")
    else
        late+=(nan)
    fi
    delivered=$(grep -o 'delivered the ring of alarm [0-9]* ([0-9]* ms' "$data/alarmd.log" | grep -o '[0-9]* ms' || true)
    echo "ring $ring: started by the daemon ${delivered:-never}, first sound ${late[-1]} s after the instant" >&2
    cp "$data/alarmd.log" "$work/ring$ring.log" 2>/dev/null || true
    EndRing
done

printf '%s\n' "${late[@]}" | awk -v n="$rings" '
    $1 == "nan" { silent++; next }
    { sum += $1; if ($1 > worst) worst = $1; heard++ }
    END {
        figure = heard ? sprintf("%.2f / %.2f", sum / heard, worst) : "nan"
        if (silent) figure = figure sprintf(" (%d silent)", silent)
        printf "First sound of a ring, Lark closed (s, mean / worst of %d)\t%s\t-\t<= 1 s\n", n, figure
    }'
