#!/usr/bin/env bash
# End to end, both programs real and headless: homedeck runs the installed
# widget at the wall clock's pace on 2010-02-14 (lunar 正月初一), with one
# lunar birthday on that day in the list. Brimwell, driven by a touch script
# and dialog answers, adds a second lunar birthday on 正月初一, saves and
# answers yes to the refresh question. The widget must take the request and
# show the lunar-birthday icon with the count badge "2".
#
#   tests/editor/brimwell_homedeck_e2e.sh BUILD_DIR
#
# Prints the time from Brimwell's exit (the request is written just before)
# until the widget cleared the request.
set -euo pipefail
BUILD="$1"
HOMEDECK="$BUILD/platform/shell/homedeck"
BRIMWELL="$BUILD/editor/Brimwell"
MOONLEAF="$BUILD/tools/moonleaf/moonleaf"
PROGRAMS=("$HOMEDECK" "$BRIMWELL" "$MOONLEAF")
source "$(dirname "$0")/e2e_device.sh"
printf '#农历生日\n[LunarBirth]\n19400101|爷爷|爷爷%%d岁生日\n' | iconv -f UTF-8 -t GB18030 > "$LIST"

refresh_value() {  # FestRefreshReq as a decimal number, or "none"
  local out
  out="$("$MOONLEAF" reg query "$KEY" FestRefreshReq 2>/dev/null)" || { echo none; return; }
  printf '%s\n' "$out" | sed -n 's/.*(\([0-9]*\)).*/\1/p'
}

# How the widget looks over the list before the save (virtual time, 2 s).
"$HOMEDECK" --headless --at "2010-02-14 12:00:00" --run-for 2 --snapshot "$ROOT/before.png" >/dev/null 2>&1
"$MOONLEAF" reg delete "$KEY" FestRefreshReq >/dev/null

"$HOMEDECK" --headless --at "2010-02-14 12:00:00" --dump --snapshot "$ROOT/homedeck.png" \
  > "$ROOT/homedeck.dump" 2> "$ROOT/homedeck.err" &
BG_PID=$!

# The live widget's first tick creates FestRefreshReq = 0 (a widget that takes requests).
for _ in $(seq 1 100); do
  [ "$(refresh_value)" = 0 ] && break
  sleep 0.05
done
[ "$(refresh_value)" = 0 ] || { echo "the widget never polled"; cat "$ROOT/homedeck.err"; exit 1; }

# Screen: toolbar at y 650..720 (新建 x 240, 完成 and 保存 x 400); edit window:
# name field y 66..117, detail field y 132..183, date button x 100..330 y 198..249.
cat > "$ROOT/touches.txt" <<'SCRIPT'
500 down 240 685
560 up 240 685
1200 down 240 91
1260 up 240 91
1400 text 阿福
1800 down 240 157
1860 up 240 157
2000 text 阿福%d岁生日
2400 down 215 223
2460 up 215 223
3400 down 400 685
3460 up 400 685
6000 down 400 685
6060 up 400 685
SCRIPT
cat > "$ROOT/answers.txt" <<'ANSWERS'
picker 1 1990 1 1
messagebox 1
ANSWERS

"$BRIMWELL" --headless --at "2010-02-14 12:00:05" --script "$ROOT/touches.txt" --answers "$ROOT/answers.txt" \
  --run-for 9 --dump --snapshot "$ROOT/brimwell.png" > "$ROOT/brimwell.dump" 2> "$ROOT/brimwell.err"
t0=$(date +%s%N)

# The file holds both birthdays.
saved="$(iconv -f GB18030 -t UTF-8 "$LIST")"
grep -qx '19900101|阿福|阿福%d岁生日' <<< "$saved" || { echo "Brimwell did not save the birthday:"; echo "$saved"; cat "$ROOT/brimwell.err" "$ROOT/brimwell.dump"; exit 1; }

# Wait for the widget to take the request (the value returns to 0).
value="$(refresh_value)"
while [ "$value" != 0 ]; do
  (( ($(date +%s%N) - t0) / 1000000 > 5000 )) && { echo "the request was never taken (FestRefreshReq $value)"; exit 1; }
  sleep 0.01
  value="$(refresh_value)"
done
taken_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
echo "widget took the refresh request ${taken_ms} ms after Brimwell exited"

sleep 0.3  # the tick that took it also repainted; let the frame settle
kill -TERM "$BG_PID"
wait "$BG_PID" || true
BG_PID=""

# The lunar-birthday icon (the first EventIcon) is shown...
icon="$(grep -m1 'EventIcon' "$ROOT/homedeck.dump" || true)"
echo "$icon"
grep -q 'visible=1' <<< "$icon" || { echo "lunar-birthday icon hidden"; cat "$ROOT/homedeck.dump"; exit 1; }
# ...with the count badge: its corner looks as in a widget freshly started
# over the saved list (count 2), and not as before the save (count 1).
region() {  # PNG -> the icon's area with its badge corner, as raw pixels
  convert "$1" -crop "$((iw + 16))x$((ih + 16))+$((ix - 8))+$((wy + iy - 8))" +repage "$2"
}
rect="$(sed -n 's/.*rect=\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/p' <<< "$icon")"
read -r ix iy iw ih <<< "$rect"
wy="$(grep -m1 'CalendarWidget' "$ROOT/homedeck.dump" | sed -n 's/.*rect=[0-9]*,\([0-9]*\),.*/\1/p')"
"$HOMEDECK" --headless --at "2010-02-14 12:00:00" --run-for 2 --snapshot "$ROOT/after.png" >/dev/null 2>&1
region "$ROOT/before.png" "$ROOT/r_before.png"
region "$ROOT/after.png" "$ROOT/r_after.png"
region "$ROOT/homedeck.png" "$ROOT/r_live.png"
diff_after="$(compare -metric AE -fuzz 8% "$ROOT/r_live.png" "$ROOT/r_after.png" null: 2>&1 || true)"
diff_before="$(compare -metric AE -fuzz 8% "$ROOT/r_live.png" "$ROOT/r_before.png" null: 2>&1 || true)"
echo "icon pixels differing from a fresh widget: $diff_after, from before the save: $diff_before"
[ "$diff_after" -le 4 ] || { echo "the live icon does not match a fresh widget over the saved list"; exit 1; }
[ "$diff_before" -ge 10 ] || { echo "the live icon still looks as before the save (no count badge)"; exit 1; }
mkdir -p "$BUILD/tests/editor"
cp "$ROOT/homedeck.png" "$BUILD/tests/editor/e2e_homedeck.png"
cp "$ROOT/brimwell.png" "$BUILD/tests/editor/e2e_brimwell.png"
echo "ok"
