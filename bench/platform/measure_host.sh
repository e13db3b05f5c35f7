#!/usr/bin/env bash
# Measures homedeck with the demo plug-in over a real stretch of time:
# wake-ups (voluntary context switches: each one is the process going to
# sleep and being woken), CPU time and peak resident memory, in a real SDL2
# window on Xvfb and headless at the wall clock's pace.
#
#   bench/platform/measure_host.sh [BUILD_DIR] [SECONDS]
#
# The demo asks for one timer a second and the home screen's clock wakes once
# a minute, so about SECONDS + SECONDS/60 wake-ups are expected; more would
# mean polling.
set -euo pipefail
BUILD="${1:-build}"
SECS="${2:-60}"
HOMEDECK="$BUILD/platform/shell/homedeck"
DEMO="$BUILD/platform/shell/demo/libWidgetDemo.so"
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

# Headless, real time: ended by SIGINT after SECS seconds.
/usr/bin/time -v -o "$ROOT/headless.time" timeout -s INT "$SECS" \
  env -u DISPLAY "$HOMEDECK" --headless --plugin "$DEMO" 2>/dev/null || true
report "headless (real time)" "$ROOT/headless.time"

# SDL2 window on a private Xvfb display.
for n in $(seq 93 130); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISP=":$n"; break; }
done
Xvfb "$DISP" -screen 0 640x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${DISP#:}" ] && break; sleep 0.05; done
/usr/bin/time -v -o "$ROOT/sdl.time" env DISPLAY="$DISP" "$HOMEDECK" --run-for "$SECS" --plugin "$DEMO" 2>/dev/null
report "sdl2 on Xvfb" "$ROOT/sdl.time"
