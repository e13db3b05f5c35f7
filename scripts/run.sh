#!/usr/bin/env bash
# Sets up and runs the main job: the home screen with the Moonleaf widget.
# Until the home shell exists it prints the widget's lines for today.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR="${ML_BUILD_DIR:-build}"
exec "$BUILD_DIR/tools/moonleaf/moonleaf" day "$@"
