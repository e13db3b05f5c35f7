#!/usr/bin/env bash
# Kills homedeck with SIGKILL at random moments of the widget's first start
# (no widgetcalendar.ini yet, none installed), then starts it once normally:
#   partial  widgetcalendar.ini present but not the complete first-start file
#   temps    temporary files in \Widgets\Moonleaf after the kills, and after
#            the one normal start that follows
# Goal: no partial profile, and no temporary file after the normal start.
#
#   bench/widget/first_start_kill_loop.sh [BUILD_DIR] [KILLS]
set -euo pipefail
source "$(dirname "$0")/../kill_at_random.sh"
BUILD="${1:-build}"
KILLS="${2:-300}"
HOMEDECK="$BUILD/platform/shell/homedeck"
ROOT="$(mktemp -d)"
trap 'rm -rf "$ROOT"' EXIT
export MOONLEAF_ROOT="$ROOT"
# The widget writes its own profile: no skin profile is installed.
export MOONLEAF_SKIN_PROFILE=/nonexistent
env -u DISPLAY -u WAYLAND_DISPLAY "$HOMEDECK" --install-only >/dev/null 2>&1
FOLDER="$ROOT/Widgets/Moonleaf"
INI="$FOLDER/widgetcalendar.ini"
run() { env -u DISPLAY -u WAYLAND_DISPLAY "$HOMEDECK" --headless --at "2010-02-14 12:00:00" --run-for 1 >/dev/null 2>&1; }

t0=$(date +%s%N)
run
t1=$(date +%s%N)
run_ms=$(((t1 - t0) / 1000000))
cp "$INI" "$ROOT/reference.ini"
temps() { find "$FOLDER" -maxdepth 1 -name '.*mltmp-*' -o -maxdepth 1 -name '*.tmp*' | wc -l; }

partial=0
for ((i = 0; i < KILLS; i++)); do
  rm -f "$INI"
  # env replaces itself with homedeck: the killed process is homedeck.
  kill_at_random "$run_ms" 1 env -u DISPLAY -u WAYLAND_DISPLAY "$HOMEDECK" --headless --at "2010-02-14 12:00:00" --run-for 1
  if [ -e "$INI" ] && ! cmp -s "$INI" "$ROOT/reference.ini"; then partial=$((partial + 1)); fi
done
after_kills=$(temps)
rm -f "$INI"
run
after_run=$(temps)
cmp -s "$INI" "$ROOT/reference.ini" || { echo "the normal start did not write the whole profile"; exit 1; }
echo "homedeck run ${run_ms} ms; kills $KILLS: partial profiles $partial; temporary files after the kills $after_kills; after one normal start $after_run"
[ "$partial" -eq 0 ] && [ "$after_run" -eq 0 ]
