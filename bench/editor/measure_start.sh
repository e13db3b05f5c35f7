#!/usr/bin/env bash
# Wall time of a real Brimwell process, headless, from exec to its first
# frame written out as a snapshot and exit, over a 10,000-record list.
#
#   bench/editor/measure_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
BUILD="${1:-build}"
RUNS="${2:-20}"
BRIMWELL="$BUILD/editor/Brimwell"
MOONLEAF="$BUILD/tools/moonleaf/moonleaf"
ROOT="$(mktemp -d)"
trap 'rm -rf "$ROOT"' EXIT
export MOONLEAF_ROOT="$ROOT"
mkdir -p "$ROOT/Widgets/Moonleaf"
{
  printf '[LunarBirth]\n'
  for i in $(seq 1 10000); do printf '19800316|n%d|d%d\n' "$i" "$i"; done
} > "$ROOT/Widgets/Moonleaf/sys_festivals.txt"
KEY='HKLM\SOFTWARE\Corvane\Homedeck\Main\WidgetMoonleaf'
"$MOONLEAF" reg set "$KEY" IsHide dword 0 >/dev/null
"$MOONLEAF" reg set "$KEY" FestRefreshReq dword 0 >/dev/null

best=999999; total=0
for _ in $(seq 1 "$RUNS"); do
  t0=$(date +%s%N)
  env -u DISPLAY "$BRIMWELL" --headless --run-for 0 --snapshot "$ROOT/first.png" 2>/dev/null
  t1=$(date +%s%N)
  ms=$(( (t1 - t0) / 1000000 ))
  total=$((total + ms)); (( ms < best )) && best=$ms
done
printf 'Brimwell start to first frame (process, 10,000 records): best %d ms, mean %d ms over %d runs\n' \
  "$best" $((total / RUNS)) "$RUNS"
