#!/usr/bin/env bash
# First creation of the registry store raced by readers, with real
# `moonleaf reg` processes: in each round a fresh device root, one process
# creating the store (reg set) and readers started alongside (reg query).
# Counts the rounds in which a reader called the store damaged; the goal is 0.
#
#   bench/platform/registry_creation_race.sh [BUILD_DIR] [ROUNDS] [READERS]
set -euo pipefail
BUILD="${1:-build}"
ROUNDS="${2:-300}"
READERS="${3:-4}"
ML="$BUILD/tools/moonleaf/moonleaf"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
KEY='SOFTWARE\Corvane\Homedeck\Main\WidgetMoonleaf'

bad=0
notfound=0
for ((i = 0; i < ROUNDS; i++)); do
  root="$WORK/r$i"
  mkdir -p "$root"
  MOONLEAF_ROOT="$root" "$ML" reg set "$KEY" IsHide dword 0 2>"$WORK/set.err" &
  writer=$!
  for ((j = 0; j < READERS; j++)); do
    MOONLEAF_ROOT="$root" "$ML" reg query "$KEY" >/dev/null 2>"$WORK/q$j.err" &
  done
  wait
  if grep -qh damaged "$WORK"/q*.err "$WORK/set.err"; then bad=$((bad + 1)); fi
  if grep -qh 'not found' "$WORK"/q*.err; then notfound=$((notfound + 1)); fi
  rm -rf "$root"
done
echo "rounds $ROUNDS, readers per round $READERS: damaged reported in $bad rounds; not found (store not created yet) in $notfound"
[ "$bad" -eq 0 ]
