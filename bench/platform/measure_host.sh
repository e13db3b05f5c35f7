#!/usr/bin/env bash
# Measures homedeck with the demo plug-in over a real stretch of time:
# wake-ups (voluntary context switches: each one is the process going to
# sleep and being woken), CPU time and peak resident memory, in a real SDL2
# window on Xvfb and headless at the wall clock's pace.
#
#   bench/platform/measure_host.sh [BUILD_DIR] [SECONDS] [PLUGIN]
#
# PLUGIN defaults to the demo; pass "installed" for the installed
# \Widgets\Moonleaf\libWidgetMoonleaf.so (laid out by homedeck from the build).
#
# The demo asks for one timer a second and the home screen's clock wakes once
# a minute, so about SECONDS + SECONDS/60 wake-ups are expected; more would
# mean polling.
set -euo pipefail
BUILD="${1:-build}"
SECS="${2:-60}"
HOMEDECK="$BUILD/platform/shell/homedeck"
DEMO="${3:-$BUILD/platform/shell/demo/libWidgetDemo.so}"
ROOT="$(mktemp -d)"
trap 'rm -rf "$ROOT"; [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null || true' EXIT
export MOONLEAF_ROOT="$ROOT"

report() {  # name, /usr/bin/time -v output file
  local wake cpuu cpus rss
  wake=$(awk -F': ' '/Voluntary context switches/ {print $2}' "$2")
  cpuu=$(awk -F': ' '/User time/ {print $2}' "$2")
  cpus=$(awk -F': ' '/System time/ {print $2}' "$2")
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$2")
  printf '%-22s %4ss  wake-ups %6s  cpu user %5ss sys %5ss  max RSS %6s KiB\n' "$1" "$SECS" "$wake" "$cpuu" "$cpus" "$rss"
}

"$HOMEDECK" --install-only 2>/dev/null
if [ "$DEMO" = installed ]; then DEMO="$ROOT/Widgets/Moonleaf/libWidgetMoonleaf.so"; fi

# Headless, real time: ended by SIGINT after SECS seconds.
/usr/bin/time -v -o "$ROOT/headless.time" timeout -s INT "$SECS" \
  env -u DISPLAY "$HOMEDECK" --headless --plugin "$DEMO" 2>/dev/null || true
report "headless (real time)" "$ROOT/headless.time"

# SDL2 window on a private Xvfb display (Xvfb picks a free number itself).
Xvfb -displayfd 3 -screen 0 640x800x24 -nolisten tcp 3>"$ROOT/display" >/dev/null 2>&1 &
XVFB=$!
for _ in $(seq 200); do [ -s "$ROOT/display" ] && break; sleep 0.05; done
DISP=":$(head -1 "$ROOT/display")"
/usr/bin/time -v -o "$ROOT/sdl.time" env DISPLAY="$DISP" "$HOMEDECK" --run-for "$SECS" --plugin "$DEMO" 2>/dev/null
report "sdl2 on Xvfb" "$ROOT/sdl.time"
