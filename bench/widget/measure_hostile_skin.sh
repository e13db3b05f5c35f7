#!/usr/bin/env bash
# Peak memory of homedeck with hostile skin pictures, from outside:
#   default    the default skin
#   huge       every picture 4096 x 4096 (refused: more pixels than allowed)
#   at-limit   every picture 1024 x 512, the largest accepted
#   big-file   every picture a 1024 x 512 one padded to the file limit (4 MiB)
#              with skipped chunks
# Each run is headless to the first day frame (--run-for 1 with a snapshot);
# the number is the peak resident set (VmHWM, via /usr/bin/time). Goal: at
# most 60 MB in every row.
# Usage: bench/widget/measure_hostile_skin.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${1:-${ML_BUILD_DIR:-build}}"
HOMEDECK="$BUILD_DIR/platform/shell/homedeck"
[ -x "$HOMEDECK" ] || { echo "measure: build homedeck first ($HOMEDECK)" >&2; exit 1; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# png W H FILE [PAD]: an RGBA picture; PAD adds that many bytes of extra
# compressed rows in further IDAT chunks (a large file for a small picture).
png() {
  /usr/bin/python3 - "$@" <<'PY'
import struct, sys, zlib
w, h, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
pad = int(sys.argv[4]) if len(sys.argv) > 4 else 0
def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
row = b"\x00" + b"\x80\x40\x20\xff" * w
data = zlib.compress(row * h, 9)
body = chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) + chunk(b"IDAT", data)
while pad > 0:
    body += chunk(b"zzZz", b"\x00" * min(pad, 1 << 20))  # ancillary chunks, skipped by the decoder
    pad -= 1 << 20
open(out, "wb").write(b"\x89PNG\r\n\x1a\n" + body + chunk(b"IEND", b""))
PY
}

run() {
  local label="$1" picture="$2"
  local root="$WORK/$label"
  mkdir -p "$root"
  MOONLEAF_ROOT="$root" "$HOMEDECK" --install-only 2>/dev/null
  if [ -n "$picture" ]; then
    for f in "$root"/Widgets/Moonleaf/image/*.png; do cp "$picture" "$f"; done
  fi
  local t0 t1 kb
  t0=$(date +%s%N)
  kb=$(MOONLEAF_ROOT="$root" /usr/bin/time -f "%M" "$HOMEDECK" --headless --at "2010-02-14 12:00:00" \
         --run-for 1 --snapshot "$root/frame.png" 2>&1 >/dev/null | tail -1)
  t1=$(date +%s%N)
  printf "%-10s peak_rss_mb: %6.1f   wall_ms: %5d\n" "$label" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" $(( (t1 - t0) / 1000000 ))
}

png 4096 4096 "$WORK/huge.png"
png 1024 512 "$WORK/limit.png"
png 1024 512 "$WORK/bomb.png" $(( 4 * 1024 * 1024 - 64 * 1024 ))
run default ""
run huge "$WORK/huge.png"
run at-limit "$WORK/limit.png"
run big-file "$WORK/bomb.png"
