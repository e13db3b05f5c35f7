#!/usr/bin/env bash
# Times `moonleaf days` over the whole lunar range against the ICU dumper
# (icu_days) over the same days, in the same run, best of three each, and
# prints both wall times and the ratio (the goal is at least 10).
#   bench/calendar/days_vs_icu.sh [BUILD_DIR] [FROM TO]
set -euo pipefail
build=${1:-build}
from=${2:-1900-01-31}
to=${3:-2101-01-28}
moonleaf="$build/tools/moonleaf/moonleaf"
icu="$build/bench/calendar/icu_days"

best() {
  local best_ms=""
  for _ in 1 2 3; do
    local start end ms
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [[ -z "$best_ms" || $ms -lt $best_ms ]]; then best_ms=$ms; fi
  done
  echo "$best_ms"
}

lines=$("$moonleaf" days "$from" "$to" | wc -l)
m=$(best "$moonleaf" days "$from" "$to")
i=$(best "$icu" "$from" "$to")
echo "days $from..$to: $((lines - 1))"
echo "moonleaf days: ${m} ms"
echo "icu_days:      ${i} ms"
awk -v m="$m" -v i="$i" 'BEGIN { if (m < 1) m = 1; printf "ratio:         %.1fx\n", i / m }'
