#!/usr/bin/env bash
# Installs the Debian packages the build and tests need (only when missing),
# then configures and builds into build/ (or $ML_BUILD_DIR).
#   scripts/setup.sh              packages, configure, build
#   scripts/setup.sh --packages   packages only
# Environment: ML_BUILD_DIR, ML_BUILD_TYPE (RelWithDebInfo), ML_CMAKE_ARGS
# (extra configure arguments). Compiles go through ccache when it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config g++ clang libclang-rt-14-dev python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev libsqlite3-dev sqlite3 libswe2.0 swe-basic-data
  libsdl2-dev libcairo2-dev libpango1.0-dev fonts-wqy-microhei
  python3-cairo python3-gi python3-gi-cairo gir1.2-pango-1.0 fonts-arphic-ukai
  xvfb xdotool imagemagick x11-utils
  libical-dev libcurl4-openssl-dev libxml2-dev
  python3-radicale khal python3-icalendar python3-dateutil python3-caldav
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ "${1:-}" = "--packages" ]; then exit 0; fi

BUILD_DIR="${ML_BUILD_DIR:-build}"
JOBS="$(nproc 2>/dev/null || echo 2)"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# shellcheck disable=SC2086 # ML_CMAKE_ARGS is a list of arguments
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${ML_BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" \
  ${ML_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
