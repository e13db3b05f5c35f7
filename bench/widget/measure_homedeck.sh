#!/usr/bin/env bash
# Measures homedeck with the Moonleaf widget from outside:
#   start   wall time from process start to the first frame that shows the
#           day (headless, virtual clock: load, start, first tick, paint,
#           snapshot, exit), median of 10 runs; goal at most 300 ms
#   idle    CPU time of a running home screen over DURATION seconds (default
#           60) in real time, headless and (when Xvfb exists) in an SDL2
#           window on Xvfb; goal under 0.5 % of one core
#   memory  resident set (VmRSS) and its peak (VmHWM) at the end; goal at
#           most 60 MB
# Usage: bench/widget/measure_homedeck.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${1:-${ML_BUILD_DIR:-build}}"
HOMEDECK="$BUILD_DIR/platform/shell/homedeck"
DURATION="${DURATION:-60}"
[ -x "$HOMEDECK" ] || { echo "measure: build homedeck first ($HOMEDECK)" >&2; exit 1; }

ROOT="$(mktemp -d)"
trap 'rm -rf "$ROOT"' EXIT
export MOONLEAF_ROOT="$ROOT"
"$HOMEDECK" --install-only 2>/dev/null

ms_now() { date +%s%N | awk '{printf "%d", $1 / 1000000}'; }

# start: median of 10 runs
times=()
for i in $(seq 10); do
  t0=$(date +%s%N)
  "$HOMEDECK" --headless --at "2010-02-14 12:00:00" --run-for 1 --snapshot "$ROOT/first.png" 2>"$ROOT/err.txt" || { cat "$ROOT/err.txt" >&2; exit 1; }
  t1=$(date +%s%N)
  times+=($(( (t1 - t0) / 1000000 )))
done
start_ms=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 5p)
echo "start_to_first_day_frame_ms(median of 10): $start_ms   (runs: ${times[*]})"

ticks_per_sec=$(getconf CLK_TCK)
# idle: CPU seconds used between two samples DURATION seconds apart
measure_idle() {
  local label="$1"; shift
  "$@" 2>/dev/null &
  local pid=$!
  sleep 3
  local s0 s1 u0 u1
  read -r u0 s0 < <(awk '{print $14, $15}' /proc/$pid/stat)
  sleep "$DURATION"
  read -r u1 s1 < <(awk '{print $14, $15}' /proc/$pid/stat)
  local rss hwm
  rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
  hwm=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v u="$((u1 - u0))" -v s="$((s1 - s0))" -v hz="$ticks_per_sec" -v d="$DURATION" -v l="$label" -v r="$rss" -v h="$hwm" \
    'BEGIN { cpu = (u + s) / hz; printf "%s: cpu %.2f s over %d s = %.3f %% of one core; VmRSS %.1f MB, VmHWM %.1f MB\n", l, cpu, d, 100 * cpu / d, r / 1024, h / 1024 }'
}

measure_idle "idle_headless" "$HOMEDECK" --headless

if command -v Xvfb >/dev/null; then
  # -displayfd picks a free display number and reports it.
  exec 5< <(Xvfb -displayfd 1 -screen 0 600x800x24 2>/dev/null)
  XPID=$!
  read -r dn <&5
  DISPLAY=":$dn" measure_idle "idle_sdl_xvfb" "$HOMEDECK"
  kill "$XPID" 2>/dev/null || true
  wait "$XPID" 2>/dev/null || true
fi
