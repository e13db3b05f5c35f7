#!/usr/bin/env bash
# Builds with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (or $ML_ASAN_BUILD_DIR) and runs the whole ctest suite under
# them, LeakSanitizer on. Any report fails the test that made it.
#   scripts/sanitize.sh [--build-only | --test-only] [ctest arguments...]
# Leaks inside system libraries are suppressed by scripts/lsan.supp; our own
# code gets no suppressions. Benchmarks are not built here.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD_DIR="${ML_ASAN_BUILD_DIR:-build-asan}"
JOBS="$(nproc 2>/dev/null || echo 2)"
build=1 test=1
case "${1:-}" in
  --build-only) test=0; shift ;;
  --test-only) build=0; shift ;;
esac

if ((build)); then
  ML_BUILD_DIR="$BUILD_DIR" ML_CMAKE_ARGS="-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    -DML_SANITIZE=ON -DML_WERROR=ON -DML_BENCH=OFF ${ML_CMAKE_ARGS:-}" scripts/setup.sh
fi
if ((test)); then
  # detect_leaks is LeakSanitizer (on by default on x86-64 Linux; said here
  # so it stays on). Programs the tests start inherit these.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" "$@"
fi
