"""Shared by the export tests: a festival list full of awkward cases, the
moonleaf program, and reading an exported calendar back with an independent
parser (python3-icalendar) and rule expansion (python3-dateutil)."""
import argparse
import datetime
import os
import subprocess
import sys
import unittest

from dateutil import rrule
from icalendar import Calendar

# The list, in list-file order. Names are unique so a test can order a day's
# festival names by their place in the list, as the widget's line does.
# "\r" inside a line is a line break the reader keeps (only a final one is
# removed).
LIST_TEXT = (
    "#农历生日\n[LunarBirth]\n"
    "19800316|妈妈|%d岁生日\n"
    "00000830|无年, 生日;快乐|生日快乐%d\n"          # year 0000, lunar 30th, comma and semicolon
    "19900415|四月十五|满%d岁\n"                     # 2020 has a leap fourth month
    "19851230|除夕生|%d岁啦\n"                       # lunar 12-30 is missing in many years
    "20250101|未出生|%d\n"                           # born after the first years of the range
    "19700505|行一\r行二|第一行\r第二行 %d\n"         # line breaks inside the name and detail
    "19991111|表情😀|🎂 %d 🎂\n"                     # outside the Basic Multilingual Plane
    "#公历生日\n[SolarBirth]\n"
    "19920229|闰日|%d岁\n"                           # 29 February
    "00001224|平安|生日%d\n"
    "20001001|国庆生|%d岁\n"
    "#农历节日\n[Lunar]\n"
    "00000101|新年,好;耶|x\n"
    "00000415|浴佛|y\n"
    "00000230|二月三十|z\n"
    "#公历节日\n[Solar]\n"
    "00000229|闰日节|a\n"
    "00001001|国庆🎉|b\n"
    "00001001|第二个|c\n"
    "00001001|第三个|d\n"
    "00001001|第四个不显示|e\n"                      # a fourth name: the line takes three
    "00000501|很长很长很长很长很长很长的名字|f\n"
    "00000502|一二三四五六七八九十甲乙丙丁戊己庚辛壬癸|f\n"  # longer than the line holds: cut there
    "#农历假日\n[LunarHoliday]\n"
    "00000815|团圆|g\n"
    "#公历假日\n[SolarHoliday]\n"
    "00001001|假日|h\n"
    "00000704|独立;日|i\n"
    "#公历提醒\n[SolarRemind]\n"
    "5|每周|周五, 倒垃圾\n"
    "7|每周|周日;休息\n"
    "31|每月|交房租 31\n"
    "30|每月|月底 30\n"
    "29|每月|二十九\n"
    "1|每月|月初\n"
    "20211111|倒计|还有%d天 过去\n"                  # a count-down that has passed
    "20290606|倒计|还有%d天 将来\n"
    "20350101|倒计|还有%d天 范围外\n"
    "20220230|倒计|不存在的日子%d\n"                  # a day February does not have
    "20200101|顺计|已经%d天\n"
    "20270707|顺计|已经%d天 将来\n"
)


def write_list(folder, text=LIST_TEXT, name="list.txt"):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(text.encode("gb18030"))
    return path


def run(args, env=None, check=True, timeout=120):
    p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, timeout=timeout)
    if check and p.returncode != 0:
        raise AssertionError("%s exited %d: %s" % (args, p.returncode, p.stderr.decode("utf-8", "replace")))
    return p


def decode_text(value):
    return str(value)


BEIJING = datetime.timezone(datetime.timedelta(hours=8))


def _dates(prop):
    """Dates of an RDATE or EXDATE property (one or several lines)."""
    out = set()
    if prop is None:
        return out
    for line in prop if isinstance(prop, list) else [prop]:
        for d in line.dts:
            out.add(d.dt if isinstance(d.dt, datetime.date) else d.dt[0])
    return out


def event_days(ev, last):
    """Every day an event falls on up to `last`: DTSTART, the rule's days,
    RDATEs, minus EXDATEs."""
    start = ev.decoded("dtstart")
    if isinstance(start, datetime.datetime):  # a moment (a solar term): its Beijing day
        start = start.astimezone(BEIJING).date()
    days = {start}
    if "RRULE" in ev:
        rule_text = ev["RRULE"].to_ical().decode()
        rule = rrule.rrulestr(rule_text, dtstart=datetime.datetime.combine(start, datetime.time()))
        for d in rule:
            if d.date() > last:
                break
            days.add(d.date())
    days |= _dates(ev.get("RDATE"))
    days -= _dates(ev.get("EXDATE"))
    return {d for d in days if d <= last}


def read_calendar(data, last):
    """day -> list of (category, summary, description, uid)."""
    cal = Calendar.from_ical(data)
    by_day = {}
    for ev in cal.walk("VEVENT"):
        cats = ev.get("CATEGORIES")
        cat = cats.to_ical().decode() if cats is not None else ""
        item = (cat, str(ev.get("SUMMARY")), str(ev.get("DESCRIPTION", "")), str(ev.get("UID")))
        for d in event_days(ev, last):
            by_day.setdefault(d, []).append(item)
    return by_day


def day_lines(moonleaf, date, list_path, env):
    """`moonleaf day` as (section -> text, icon -> [entries])."""
    out = run([moonleaf, "day", date.isoformat(), "--list", list_path], env=env).stdout.decode("utf-8")
    lines, entries = {}, {}
    for line in out.split("\n"):
        if not line:
            continue
        key, _, value = line.partition(": ")
        if key.endswith(" entry"):
            entries.setdefault(key[: -len(" entry")], []).append(value)
        else:
            lines[key] = value
    return lines, entries


def run_tests(module):
    """Runs `module`'s tests with module.MOONLEAF set from the required
    --moonleaf option; other arguments go to unittest."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--moonleaf", required=True)
    args, rest = parser.parse_known_args()
    module.MOONLEAF = os.path.abspath(args.moonleaf)
    unittest.main(module=module, argv=[sys.argv[0]] + rest)
