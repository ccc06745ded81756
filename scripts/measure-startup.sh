#!/usr/bin/env bash
# Start-up and memory of the panel beside the floor that Qt itself sets. Starts the panel's
# probed start (startup-panel) and the bare eight-tab window (startup-baseline) by turns
# under one Xvfb server, and prints the medians of the time from process start to the first
# paint and to the finished first frame, and of the peak resident memory, with the ratios
# panel / baseline.
#
#   scripts/measure-startup.sh [runs]     runs of each program, default 40
#   BUILD_DIR=build/other scripts/...     another build folder, default build/default
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C
runs=${1:-40}
build=${BUILD_DIR:-build/default}
cmake --build "$build" --target startup-panel startup-baseline >/dev/null

work=$(mktemp -d)
xvfb=
cleanup()
{
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes its display number to fd 3 once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work

# One run: appends "first_paint_ms frame_ms launch_ms vmhwm_kb" to the program's file.
# launch_ms is timed from this shell's clock (microseconds) to the finished frame, as a check
# on the process start time, which the kernel gives in 10 ms ticks.
run()
{
  local program=$1 keep=$2 start line
  start=${EPOCHREALTIME/./}
  line=$("$build/$program") || { echo "$program failed" >&2; exit 1; }
  [ "$keep" = keep ] || return 0
  awk -v start="$start" '{
      for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
      printf "%s %s %.2f %s\n", v["first_paint_ms"], v["frame_ms"],
             (v["frame_epoch_us"] - start) / 1000, v["vmhwm_kb"]
    }' <<<"$line" >>"$work/$program"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# Two rounds to warm the file cache, then the measured rounds, the order swapped each round.
for round in $(seq -2 "$runs"); do
  keep=keep
  [ "$round" -gt 0 ] || keep=warm
  if (( round % 2 )); then
    run startup-baseline $keep
    run startup-panel $keep
  else
    run startup-panel $keep
    run startup-baseline $keep
  fi
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

median()
{
  cut -d' ' -f"$2" "$work/$1" | sort -g | awk '{ v[NR] = $1 }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "Start-up and memory, $runs runs of each by turns, under Xvfb $DISPLAY"
echo "machine: $(nproc) cores, load average before $load_before, after $load_after"
printf '%-38s %10s %10s %16s\n' "" baseline panel "panel/baseline"
for row in "1 start-up to first paint (ms)" "2 start-up to finished frame (ms)" \
  "3 launch to finished frame (ms)"; do
  field=${row%% *}
  base=$(median startup-baseline "$field")
  panel=$(median startup-panel "$field")
  awk -v l="${row#* }" -v b="$base" -v p="$panel" \
    'BEGIN { printf "%-38s %10.1f %10.1f %15.2fx\n", l, b, p, p / b }'
done
base=$(median startup-baseline 4)
panel=$(median startup-panel 4)
awk -v b="$base" -v p="$panel" 'BEGIN {
  printf "%-38s %10.1f %10.1f %+13.1f MB\n", "peak resident memory (MB)", b / 1024, p / 1024,
         (p - b) / 1024 }'
echo "goals: start-up at most 1.30x the baseline; peak memory at most 8 MB above it"
