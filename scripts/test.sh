#!/usr/bin/env bash
# Sets up (packages, configure, build with warnings as errors) and runs
# every test, twice:
#   1. build/ (the default compiler): the whole ctest suite;
#   2. build-asan/ (clang with AddressSanitizer, UndefinedBehaviorSanitizer
#      and LeakSanitizer): the whole suite again, see scripts/sanitize.sh.
# ML_SANITIZERS=0 skips the second run. The time of each stage is printed at
# the end.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${ML_BUILD_DIR:-build}"
JOBS="$(nproc 2>/dev/null || echo 2)"

times=()
stage() {  # stage NAME COMMAND...: runs the command and notes how long it took
  local name="$1" start=$SECONDS
  shift
  "$@"
  times+=("$(printf '%-18s %5d s' "$name" $((SECONDS - start)))")
}
report() {
  echo "test: stage times:" >&2
  for t in "${times[@]}"; do echo "  $t" >&2; done
}
trap report EXIT

stage "setup" scripts/setup.sh --packages
# A new warning fails the tests' build; scripts/run.sh alone builds without
# -Werror, so a user's first run is not stopped by one.
stage "build" env ML_CMAKE_ARGS="-DML_WERROR=ON ${ML_CMAKE_ARGS:-}" scripts/setup.sh
# Extra checks that live outside ctest (generated tables, fuzz smoke runs)
# register themselves as ctest tests too, so one runner reports everything.
stage "tests" ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
if [ "${ML_SANITIZERS:-1}" != 0 ]; then
  stage "sanitizer build" scripts/sanitize.sh --build-only
  stage "sanitizer tests" scripts/sanitize.sh --test-only
fi
