#!/usr/bin/env bash
# Sets up (packages, configure, build) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR="${ML_BUILD_DIR:-build}"
# Extra checks that live outside ctest (generated tables, fuzz smoke runs)
# register themselves as ctest tests too, so one runner reports everything.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
