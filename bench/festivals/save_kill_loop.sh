#!/usr/bin/env bash
# Kills `moonleaf list BIG --save OUT` with SIGKILL at random moments of its
# run, then saves once normally, and counts what the killed saves left:
#   torn   OUT present but not the complete list (after any kill)
#   temps  files beside OUT other than OUT and the input (after the kills,
#          and after the one normal save that follows)
# Goal: no torn file, and no temporary file after the normal save.
#
#   bench/festivals/save_kill_loop.sh [BUILD_DIR] [KILLS] [RECORDS]
set -euo pipefail
source "$(dirname "$0")/../kill_at_random.sh"
BUILD="${1:-build}"
KILLS="${2:-300}"
RECORDS="${3:-200000}"
ML="$BUILD/tools/moonleaf/moonleaf"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
IN="$WORK/in/big.txt"
OUTDIR="$WORK/out"
OUT="$OUTDIR/sys_festivals.txt"
mkdir -p "$WORK/in" "$OUTDIR"
awk -v n="$RECORDS" 'BEGIN { print "[Solar]"; for (i = 0; i < n; i++) printf "2010%02d%02d|festival %d|detail of festival %d\n", i % 12 + 1, i % 28 + 1, i, i }' >"$IN"

# The complete output, and how long one save takes.
t0=$(date +%s%N)
"$ML" list "$IN" --save "$WORK/ref.txt" >/dev/null
t1=$(date +%s%N)
run_ms=$(((t1 - t0) / 1000000))
[ "$run_ms" -gt 0 ] || run_ms=1

others() { find "$OUTDIR" -mindepth 1 -maxdepth 1 ! -name "$(basename "$OUT")" | wc -l; }
torn=0
for ((i = 0; i < KILLS; i++)); do
  kill_at_random "$run_ms" 1.2 "$ML" list "$IN" --save "$OUT"  # within about 1.2 runs
  if [ -e "$OUT" ] && ! cmp -s "$OUT" "$WORK/ref.txt"; then torn=$((torn + 1)); fi
done
after_kills=$(others)
after_kills_bytes=$(du -sb "$OUTDIR" | awk '{print $1}')
"$ML" list "$IN" --save "$OUT" >/dev/null
after_run=$(others)
echo "list of $RECORDS records ($(stat -c %s "$WORK/ref.txt") bytes), one save ${run_ms} ms"
echo "kills $KILLS: torn files $torn; temporary files after the kills $after_kills (folder $after_kills_bytes bytes); after one normal save $after_run"
[ "$torn" -eq 0 ] && [ "$after_run" -eq 0 ]
