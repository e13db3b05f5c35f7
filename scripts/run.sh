#!/usr/bin/env bash
# Sets up (packages, configure, build) and runs the main job: the home screen
# homedeck with the Moonleaf widget for today.
#   - with a display: a real window (close it to end); touches work with the
#     mouse: drag the day number, tap an icon, double-click, hold;
#   - without one: a headless run of a few seconds that saves a snapshot to
#     out/homedeck.png and prints the widget's lines for today.
# Extra arguments go to homedeck (for example --at "2010-02-14 09:00:00").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR="${ML_BUILD_DIR:-build}"
HOMEDECK="$BUILD_DIR/platform/shell/homedeck"
MOONLEAF="$BUILD_DIR/tools/moonleaf/moonleaf"

has_display() {
  [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null && xdpyinfo >/dev/null 2>&1 && return 0
  [ -n "${WAYLAND_DISPLAY:-}" ] && return 0
  return 1
}

if has_display; then
  exec "$HOMEDECK" "$@"
fi

echo "run: no display found; running the home screen headless" >&2
mkdir -p out
"$HOMEDECK" --headless --run-for 2 --snapshot out/homedeck.png "$@"
echo "run: snapshot of the home screen: out/homedeck.png" >&2
# The same day as the home screen: the date of --at when one was given.
day=()
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[i]}" = "--at" ] && ((i + 1 < ${#args[@]})); then day=("${args[i+1]%% *}"); fi
done
echo "run: the widget's lines for ${day[0]:-today}:" >&2
"$MOONLEAF" day "${day[@]}"
