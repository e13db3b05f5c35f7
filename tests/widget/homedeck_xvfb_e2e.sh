#!/usr/bin/env bash
# End to end: homedeck with the installed widget in an SDL2 window on Xvfb,
# driven by real mouse gestures from xdotool.
#   1. a downward drag on the day number browses to the next day;
#   2. a double click starts the skin's DoubleClick program;
#   3. a long press starts Brimwell from the widget folder;
# and the window tree printed at the end shows the browsed day.
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
BUILD_DIR="$1"
HOMEDECK="$BUILD_DIR/platform/shell/homedeck"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skip: Xvfb or xdotool missing"; exit 77; }

ROOT="$(mktemp -d)"
XPID=""
HPID=""
cleanup() {
  [ -n "$HPID" ] && kill "$HPID" 2>/dev/null || true
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$ROOT"
}
trap cleanup EXIT
export MOONLEAF_ROOT="$ROOT/device"
MARKER="$ROOT/starts.txt"
export MOONLEAF_TEST_MARKER="$MARKER"

# Programs that record that they were started.
recorder() {
  mkdir -p "$(dirname "$1")"
  printf '#!/bin/sh\necho "%s" >> "$MOONLEAF_TEST_MARKER"\n' "$2" > "$1"
  chmod +x "$1"
}
recorder "$ROOT/Brimwell" brimwell
export MOONLEAF_EDITOR_PROGRAM="$ROOT/Brimwell"
recorder "$MOONLEAF_ROOT/Disk/Programs/Tools/Q5Calendar/Q5Calendar" calendar

exec 5< <(Xvfb -displayfd 1 -screen 0 600x800x24 2>/dev/null)
XPID=$!
read -r dn <&5
export DISPLAY=":$dn"

"$HOMEDECK" --at "2010-02-14 12:00:00" --run-for 9 --dump > "$ROOT/dump.txt" 2> "$ROOT/err.txt" &
HPID=$!
WID="$(xdotool search --sync --name homedeck | head -1)"
sleep 1.5   # the first tick shows the day

# Screen pixels in the window: the widget sits below a 40 px status bar;
# its day number covers x 0..240, y 60..180 of the widget.
xdotool mousemove --window "$WID" 100 140 mousedown 1
for y in 148 156 164 172 180; do sleep 0.03; xdotool mousemove --window "$WID" 100 "$y"; done
xdotool mouseup 1
sleep 1.2   # the roll finishes

xdotool mousemove --window "$WID" 400 265 click --repeat 2 --delay 120 1
sleep 0.8
xdotool mousemove --window "$WID" 400 265 mousedown 1
sleep 1.3
xdotool mouseup 1
sleep 0.5
mkdir -p "$BUILD_DIR/snapshots"
import -window root "$BUILD_DIR/snapshots/homedeck_xvfb.png" 2>/dev/null || true

wait "$HPID"
HPID=""
fail=0
grep -q $'DayElement\t.*text=15$' "$ROOT/dump.txt" || { echo "FAIL: the day number does not show the 15th"; fail=1; }
grep -q $'text=2010年2月$' "$ROOT/dump.txt" || { echo "FAIL: year-month line"; fail=1; }
grep -q $'text=正月初二$' "$ROOT/dump.txt" || { echo "FAIL: the lunar line of the 15th"; fail=1; }
for _ in $(seq 40); do [ -f "$MARKER" ] && [ "$(wc -l < "$MARKER")" -ge 2 ] && break; sleep 0.1; done
[ "$(grep -c '^calendar$' "$MARKER" 2>/dev/null)" = 1 ] || { echo "FAIL: the double click did not start the calendar once"; fail=1; }
[ "$(grep -c '^brimwell$' "$MARKER" 2>/dev/null)" = 1 ] || { echo "FAIL: the long press did not start Brimwell once"; fail=1; }
if [ "$fail" != 0 ]; then
  echo "--- dump"; cat "$ROOT/dump.txt"; echo "--- stderr"; cat "$ROOT/err.txt"; echo "--- starts"; cat "$MARKER" 2>/dev/null || true
  exit 1
fi
echo "ok: drag, double click and long press on homedeck under Xvfb"
