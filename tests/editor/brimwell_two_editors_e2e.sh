#!/usr/bin/env bash
# End to end with real processes: two Brimwells and another program on one
# list. Editor A (headless, at the wall clock's pace) adds 阿福; meanwhile a
# second Brimwell B is started and must end without editing, and another
# program adds 姐姐 to the file. A's save then asks about the outside change;
# answered 是 (merge), the file holds 爸爸, 姐姐 and 阿福.
#
#   tests/editor/brimwell_two_editors_e2e.sh BUILD_DIR
set -euo pipefail
BUILD="$1"
BRIMWELL="$BUILD/editor/Brimwell"
MOONLEAF="$BUILD/tools/moonleaf/moonleaf"
PROGRAMS=("$BRIMWELL" "$MOONLEAF")
source "$(dirname "$0")/e2e_device.sh"
printf '#农历生日\n[LunarBirth]\n19550826|爸爸|爸爸%%d岁生日\n' | iconv -f UTF-8 -t GB18030 > "$LIST"
# A widget that takes refresh requests, so the editor starts normally.
"$MOONLEAF" reg set "$KEY" FestRefreshReq dword 0 >/dev/null
"$MOONLEAF" reg set "$KEY" IsHide dword 0 >/dev/null

# A: 新建 (x 240 y 685), name and detail fields, date button, 完成; 保存 at 7 s.
cat > "$ROOT/touches.txt" <<'SCRIPT'
800 down 240 685
860 up 240 685
1400 down 240 91
1460 up 240 91
1600 text 阿福
1900 down 240 157
1960 up 240 157
2100 text 阿福生日
2400 down 215 223
2460 up 215 223
3400 down 400 685
3460 up 400 685
7000 down 400 685
7060 up 400 685
SCRIPT
cat > "$ROOT/answers.txt" <<'ANSWERS'
picker 1 1990 1 1
messagebox 1
messagebox 2
ANSWERS
"$BRIMWELL" --headless --real-time --script "$ROOT/touches.txt" --answers "$ROOT/answers.txt" --run-for 9 \
  > "$ROOT/a.out" 2> "$ROOT/a.err" &
BG_PID=$!
sleep 1.5

# B: a second editor on the same list ends at once, having changed nothing.
before="$(md5sum < "$LIST")"
echo "messagebox 1" > "$ROOT/b_answers.txt"
set +e
timeout 20 "$BRIMWELL" --headless --answers "$ROOT/b_answers.txt" --run-for 5 --dump > "$ROOT/b.out" 2> "$ROOT/b.err"
bstatus=$?
set -e
[ "$bstatus" = 0 ] || { echo "second editor exited with $bstatus"; cat "$ROOT/b.err"; exit 1; }
grep -q "already running" "$ROOT/b.err" || { echo "second editor did not refuse:"; cat "$ROOT/b.err" "$ROOT/b.out"; exit 1; }
grep -q "CSampleMainWnd" "$ROOT/b.out" && { echo "second editor opened its main window"; exit 1; }
[ "$(md5sum < "$LIST")" = "$before" ] || { echo "second editor changed the list"; exit 1; }
echo "second editor refused: $(head -1 "$ROOT/b.err")"

# Another program adds a record while A is still editing.
printf '19800101|姐姐|外部添加\n' | iconv -f UTF-8 -t GB18030 >> "$LIST"

wait "$BG_PID" || { echo "editor A failed"; cat "$ROOT/a.err"; exit 1; }
BG_PID=""
saved="$(iconv -f GB18030 -t UTF-8 "$LIST")"
expected="$(printf '#农历生日\n[LunarBirth]\n19550826|爸爸|爸爸%%d岁生日\n19800101|姐姐|外部添加\n19900101|阿福|阿福生日')"
[ "$saved" = "$expected" ] || { echo "after A's save the list reads:"; echo "$saved"; cat "$ROOT/a.err"; exit 1; }

# A has ended: the next editor starts normally.
"$BRIMWELL" --headless --run-for 1 --dump > "$ROOT/c.out" 2> "$ROOT/c.err"
grep -q "already running" "$ROOT/c.err" && { echo "the lock outlived editor A"; exit 1; }
grep -q "CSampleMainWnd" "$ROOT/c.out" || { echo "a later editor did not open"; cat "$ROOT/c.err"; exit 1; }
echo "ok"
