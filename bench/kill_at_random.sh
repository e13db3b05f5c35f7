# Sourced by the kill-loop measurements.
#   kill_at_random RUN_MS SPAN COMMAND...
# Starts COMMAND in the background (its output discarded), sends it SIGKILL
# at a random moment within SPAN times RUN_MS milliseconds, and reaps it.
kill_at_random() {
  local run_ms="$1" span="$2"
  shift 2
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$(awk -v r="$RANDOM" -v ms="$run_ms" -v span="$span" 'BEGIN { printf "%.4f", r / 32768 * ms * span / 1000 }')"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
