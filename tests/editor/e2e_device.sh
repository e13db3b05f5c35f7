# Sourced by the editor's end-to-end scripts after BUILD is set. Checks that
# the programs named in PROGRAMS are built, then makes a scratch device root
# ($ROOT/device, removed at exit after the background process in BG_PID is
# stopped), the list's folder, and sets LIST, KEY (the widget's registry
# key) and no display.
for p in "${PROGRAMS[@]}"; do [ -x "$p" ] || { echo "missing $p"; exit 1; }; done

ROOT="$(mktemp -d)"
BG_PID=""
e2e_cleanup() {
  [ -n "$BG_PID" ] && kill "$BG_PID" 2>/dev/null || true
  rm -rf "$ROOT"
}
trap e2e_cleanup EXIT
export MOONLEAF_ROOT="$ROOT/device"
LIST="$MOONLEAF_ROOT/Widgets/Moonleaf/sys_festivals.txt"
KEY='HKLM\SOFTWARE\Corvane\Homedeck\Main\WidgetMoonleaf'
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
mkdir -p "$(dirname "$LIST")"
