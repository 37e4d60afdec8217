#!/usr/bin/env bash
# Drives the real programs in a virtual X display, as a new user would: the first run, an alarm
# set for the coming minute, Lark closed, the ring (the alarm daemon starts Lark by itself) and
# the wake-up. Coordinates are those of a 540 x 960 window at the display's corner.
#   first_run_to_wake_up.sh BIN_DIR
set -euo pipefail
bin=$1
work=$(mktemp -d)
data=$work/data
shots=${LARK_E2E_SHOTS:-$work/shots}
mkdir -p "$data" "$shots"
# At Lark's end the toolkit and the font library keep what they allocated, which is not ours to
# report.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1

lark_pid=""
# shellcheck source=drive.sh
source "$(dirname "$0")/drive.sh"
PrivateHome
cleanup() {
    [ -n "$lark_pid" ] && kill "$lark_pid" 2>/dev/null || true
    pkill -f -- "--data-dir $data" 2>/dev/null || true
    StopDisplay
    [ -n "${LARK_E2E_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; echo "--- lark's output" >&2; tail -30 "$work"/lark*.log >&2 || true; exit 1; }

StartDisplay || fail "no X display could be started"
ring_list() { "$bin/lark-alarmd" --data-dir "$data" --list; }
start_lark() {
    "$bin/lark" --data-dir "$data" --size 540x960 >> "$work/lark.log" 2>&1 &
    lark_pid=$!
}

echo "first run"
start_lark
for _ in $(seq 60); do IsPink 170 860 && break; sleep 1; done   # the pink "Choose" button
Shot 01-selection
IsPink 170 860 || fail "the character selection did not open"
sleep 2
FirstRun
for _ in $(seq 30); do OnHome && break; sleep 1; done
Shot 03-home
OnHome || fail "the first run did not end on the home screen"

echo "an alarm for the coming minutes"
Tap 480 904 2       # the menu
Tap 330 142 4       # the alarm row
Shot 04-alarms
# The editor opens at the present minute; keep clear of a minute's end while it opens.
while [ "$((10#$(date +%S)))" -ge 50 ]; do sleep 1; done
minute=$((10#$(date +%M)))
Tap 270 905 3       # add an alarm
xdotool mousemove 354 200 click 4 sleep 0.5 click 4   # the minute drum, two on
# The minute drum turns alone, so past the hour's end the hour drum goes one on too.
[ "$minute" -lt 58 ] || xdotool mousemove 186 200 click 4
sleep 2
Shot 05-editor
Tap 440 904 4       # save
Shot 06-saved
rings=$(ring_list)
[ "$(echo "$rings" | grep -c .)" = 1 ] || fail "expected one registered ring, the daemon has: '$rings'"
at=$(echo "$rings" | cut -d' ' -f2)
now=$(date +%s)
[ "$at" -gt "$now" ] && [ "$at" -le $((now + 180)) ] || fail "the ring is at $at, now is $now"

echo "Lark closed; waiting for the ring at $(date -d @"$at" +%H:%M)"
kill -TERM "$lark_pid"
wait "$lark_pid" || fail "Lark did not end cleanly on SIGTERM"
lark_pid=""
pgrep -f -- "lark-alarmd.*--data-dir $data" >/dev/null || fail "no alarm daemon keeps the ring"
ringing=""
for _ in $(seq $(( at - $(date +%s) + 60 ))); do
    ringing=$(pgrep -f -- "/lark --data-dir $data" | head -1 || true)
    [ -n "$ringing" ] && break
    sleep 1
done
[ -n "$ringing" ] || fail "the daemon did not start Lark at the ring"
lark_pid=$ringing
[ "$(date +%s)" -le $((at + 10)) ] || fail "Lark was started $(( $(date +%s) - at )) s late"
sleep 15
Shot 07-ringing
grep -q "delivered the ring of alarm" "$data/alarmd.log" || fail "the daemon's log names no delivered ring"

echo "the wake-up"
window=$(xdotool search --pid "$lark_pid" 2>/dev/null | tail -1 || true)
[ -n "$window" ] || fail "the ringing Lark shows no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
# "I'm up" sits at the middle, seven eighths down, at any window size.
Tap $((X + WIDTH / 2)) $((Y + HEIGHT * 88 / 100)) 6
Shot 08-awake
kill -0 "$lark_pid" 2>/dev/null || fail "Lark ended at the wake-up"
[ -z "$(ring_list)" ] || fail "a ring is still registered after the one-time alarm was stopped: $(ring_list)"
active=$(sqlite3 "$data/prefs.db" "select value from prefs where key like '%AlarmInstance0'" |
    grep -o '"isActive":[a-z]*' || true)
[ "$active" = '"isActive":false' ] || fail "the one-time alarm is still switched on after the wake-up ($active)"
echo "passed"
