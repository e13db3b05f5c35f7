#!/usr/bin/python3
"""`moonleaf ics` read back by python3-icalendar (rules expanded by
python3-dateutil) and compared, day by day over ten years, with the widget's
own lines from `moonleaf day`; then imported into khal."""
import concurrent.futures
import datetime
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import exporthelp as H  # noqa: E402

MOONLEAF = None
FIRST_YEAR, LAST_YEAR = 2020, 2029

USER_SOLAR = ("SolarFestival", "SolarHoliday")
USER_LUNAR = ("LunarFestival", "LunarHoliday")
MENUS = {
    "LunarBirthdayIcon": "LunarBirthday",
    "SolarBirthdayIcon": "SolarBirthday",
    "WeeklyReminderIcon": "WeeklyReminder",
    "MonthlyReminderIcon": "MonthlyReminder",
}


def breaks(text):
    """A line break as the calendar carries it (CR and CR LF become LF)."""
    return text.replace("\r\n", "\n").replace("\r", "\n")


def list_order():
    """Festival name -> (kind order, place in the list), the order of the
    widget's festival lines."""
    order, kind = {}, ""
    for i, line in enumerate(H.LIST_TEXT.split("\n")):
        if line.startswith("["):
            kind = line[1:-1]
        elif line[:1].isdigit() and kind in ("Lunar", "Solar", "LunarHoliday", "SolarHoliday"):
            name = breaks(line.split("|")[1])
            order[name] = (0 if kind in ("Lunar", "Solar") else 1, i)
    return order


class IcsExportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = os.path.join(cls.tmp.name, "root")
        os.makedirs(root)
        cls.env = dict(os.environ, MOONLEAF_ROOT=root, TZ="Asia/Shanghai")
        cls.list = H.write_list(cls.tmp.name)
        cls.ics = os.path.join(cls.tmp.name, "builtin.ics")
        H.run([MOONLEAF, "ics", "--list", cls.list, "--from", str(FIRST_YEAR), "--to", str(LAST_YEAR),
               "--builtin", "--out", cls.ics], env=cls.env)
        with open(cls.ics, "rb") as f:
            cls.data = f.read()
        cls.last = datetime.date(LAST_YEAR, 12, 31)
        cls.by_day = H.read_calendar(cls.data, cls.last)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def days(self):
        d = datetime.date(FIRST_YEAR, 1, 1)
        while d <= self.last:
            yield d
            d += datetime.timedelta(days=1)

    def compare_days(self, env, by_day, first, last):
        """Every day first..last: the calendar's events against `moonleaf day`.
        Returns the days with a cut festival name and the days with
        count-downs and count-ups."""
        order = list_order()
        days = [first + datetime.timedelta(days=i) for i in range((last - first).days + 1)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            widget = dict(zip(days, pool.map(lambda d: H.day_lines(MOONLEAF, d, self.list, env), days)))
        count_days = {"CountDown": set(), "CountUp": set()}
        cut_days = set()
        for day in days:
            lines, entries = widget[day]
            events = by_day.get(day, [])
            with self.subTest(day=day.isoformat()):
                def names(cats, builtin_cat):
                    user = sorted((e[1] for e in events if e[0] in cats), key=lambda n: order[n])
                    builtin = [e[1] for e in events if e[0] == builtin_cat]
                    self.assertLessEqual(len(builtin), 1)
                    if user:
                        self.assertEqual(builtin, [], "a built-in name beside the user's")
                    return "".join(" " + n for n in (user or builtin))

                def same_line(exported, shown):
                    # A name too long for the line ends it, cut with "…"; the
                    # calendar carries the whole name.
                    if shown.endswith("…"):
                        self.assertTrue(exported.startswith(shown[:-1]), (exported, shown))
                        self.assertNotIn(" ", exported[len(shown) - 1:], "no name after the cut one")
                        cut_days.add(day)
                    else:
                        self.assertEqual(exported, shown)

                same_line(names(USER_SOLAR, "BuiltinSolarFestival"), breaks(lines["LunarHoliday"]))
                same_line(names(USER_LUNAR, "BuiltinLunarFestival"), breaks(lines["SolarHoliday"]))
                for icon, cat in MENUS.items():
                    self.assertEqual(sorted(e[1] for e in events if e[0] == cat),
                                     sorted(breaks(t) for t in entries.get(icon, [])), icon)
                for icon, cat in (("CountDownIcon", "CountDown"), ("CountUpIcon", "CountUp")):
                    mine = [e[1] for e in events if e[0] == cat]
                    for text in mine:
                        self.assertIn(text, entries.get(icon, []), icon)
                    if mine:
                        count_days[cat].add(day)
                terms = [e[1] for e in events if e[0] == "SolarTerm"]
                jieqi = lines["Jieqi"]
                self.assertEqual(terms, [] if "(" in jieqi else [jieqi])
        return cut_days, count_days

    def test_every_day_matches_the_widget(self):
        cut_days, count_days = self.compare_days(self.env, self.by_day, datetime.date(FIRST_YEAR, 1, 1), self.last)
        self.assertEqual({(d.month, d.day) for d in cut_days}, {(5, 2)})
        # Count-downs on their target day, count-ups on their start day, only
        # for real dates inside the range.
        self.assertEqual(count_days["CountDown"], {datetime.date(2021, 11, 11), datetime.date(2029, 6, 6)})
        self.assertEqual(count_days["CountUp"], {datetime.date(2020, 1, 1), datetime.date(2027, 7, 7)})

    def test_the_widgets_rules_are_followed(self):
        # [Rules] MissingDay 1 and Age 1 in the widget's profile: entries on a
        # day the month lacks move to its last day, ages count completed years.
        root = os.path.join(self.tmp.name, "rules-root")
        folder = os.path.join(root, "Widgets", "Moonleaf")
        os.makedirs(folder)
        with open(os.path.join(folder, "widgetcalendar.ini"), "wb") as f:
            f.write(b"\xff\xfe" + "[Rules]\r\nMissingDay=1\r\nAge=1\r\n".encode("utf-16-le"))
        env = dict(self.env, MOONLEAF_ROOT=root)
        data = H.run([MOONLEAF, "ics", "--list", self.list, "--from", "2020", "--to", "2023", "--builtin"],
                     env=env).stdout
        last = datetime.date(2023, 12, 31)
        by_day = H.read_calendar(data, last)
        self.compare_days(env, by_day, datetime.date(2020, 1, 1), last)
        # The rules changed something: 29 February moves to the 28th in
        # common years, a monthly 31st to the last day of shorter months.
        leap_birthdays = sorted(d for d, evs in by_day.items() for e in evs
                                if e[0] == "SolarBirthday" and e[2] == "闰日")
        self.assertEqual([(d.month, d.day) for d in leap_birthdays], [(2, 29), (2, 28), (2, 28), (2, 28)])
        rent = sorted(d for d, evs in by_day.items() for e in evs if e[1] == "交房租 31")
        self.assertEqual(len(rent), 48)
        self.assertIn(b"BYSETPOS=-1", data)

    def test_awkward_cases_are_exercised(self):
        # The day-by-day comparison is only as good as its cases: make sure
        # the list's edge cases really land (or really do not) in the range.
        def days_of(summary_part, cat):
            return sorted(d for d, evs in self.by_day.items()
                          for e in evs if e[0] == cat and summary_part in e[1])
        # 29 February: leap years only.
        self.assertEqual([d.year for d in days_of("闰日节", "SolarFestival")], [2020, 2024, 2028])
        # Lunar 30th of the twelfth month: fewer than ten years have one.
        self.assertLess(len(days_of("啦", "LunarBirthday")), 10)
        self.assertGreater(len(days_of("啦", "LunarBirthday")), 0)
        # Leap fourth month of 2020: the birthday on 4-15 once, in the regular month.
        self.assertEqual([d for d in days_of("满", "LunarBirthday") if d.year == 2020], [datetime.date(2020, 5, 7)])
        # A monthly 31st falls in months that have one (seven a year) unless
        # a missing-day rule moves it.
        self.assertGreaterEqual(len(days_of("交房租", "MonthlyReminder")), 70)
        # Texts survive escaping and folding.
        all_texts = {t for evs in self.by_day.values() for e in evs for t in e[1:3]}
        for text in ("新年,好;耶", "独立;日", "周五, 倒垃圾", "表情😀", "行一\n行二"):
            self.assertIn(text, all_texts)
        self.assertTrue(any("🎂" in t for t in all_texts))

    def test_folded_lines_and_stable_uids(self):
        self.assertIn(b"\r\n", self.data)
        for line in self.data.split(b"\r\n"):
            self.assertLessEqual(len(line), 75, line)
            line.decode("utf-8")  # no line is cut inside a character
        uids = re.findall(rb"^UID:(.*)$", self.data, re.M)
        self.assertEqual(len(uids), len(set(uids)))
        # The same list exported again: the same bytes apart from the stamp.
        again = H.run([MOONLEAF, "ics", "--list", self.list, "--from", str(FIRST_YEAR), "--to", str(LAST_YEAR),
                       "--builtin"], env=self.env).stdout
        stamp = re.compile(rb"^DTSTAMP:.*\r\n", re.M)
        self.assertEqual(stamp.sub(b"", again), stamp.sub(b"", self.data))
        # Without --builtin: the same events less the built-in ones.
        plain = H.run([MOONLEAF, "ics", "--list", self.list, "--from", str(FIRST_YEAR), "--to", str(LAST_YEAR)],
                      env=self.env).stdout
        plain_days = H.read_calendar(plain, self.last)
        for day in set(plain_days) | set(self.by_day):
            want = sorted(e for e in self.by_day.get(day, []) if not e[0].startswith("Builtin") and e[0] != "SolarTerm")
            self.assertEqual(sorted(plain_days.get(day, [])), want, day)

    def test_solar_terms_at_their_time(self):
        # Every solar term of the range at the minute `moonleaf terms` gives.
        cal = H.Calendar.from_ical(self.data)
        exported = sorted((ev.decoded("dtstart").astimezone(H.BEIJING).strftime("%Y-%m-%d %H:%M"), str(ev["SUMMARY"]))
                          for ev in cal.walk("VEVENT") if str(ev["CATEGORIES"].to_ical().decode()) == "SolarTerm")
        expected = []
        for year in range(FIRST_YEAR, LAST_YEAR + 1):
            out = H.run([MOONLEAF, "terms", str(year)], env=self.env).stdout.decode()
            for line in out.splitlines():
                date, time, name = line.split()[:3]
                expected.append((date + " " + time, name))
        self.assertEqual(len(exported), 24 * (LAST_YEAR - FIRST_YEAR + 1))
        self.assertEqual(exported, sorted(expected))

    def test_backslash_escaped(self):
        # python3-icalendar 4.0 unescapes a backslash wrongly, so this case is
        # checked on the text itself: a backslash is doubled, a comma and a
        # semicolon escaped (RFC 5545 3.3.11).
        path = H.write_list(self.tmp.name, "[LunarHoliday]\n00000815|团\\n圆,a;b|g\n", "backslash.txt")
        out = H.run([MOONLEAF, "ics", "--list", path, "--from", "2024", "--to", "2024"], env=self.env).stdout
        self.assertIn("SUMMARY:团\\\\n圆\\,a\\;b\r\n".encode("utf-8"), out)

    def test_khal_imports_and_lists(self):
        khal = os.path.join(self.tmp.name, "khal")
        os.makedirs(os.path.join(khal, "lunar"))
        config = os.path.join(khal, "config")
        with open(config, "w") as f:
            f.write("[calendars]\n[[lunar]]\npath = %s/lunar\ntype = calendar\n"
                    "[locale]\nlocal_timezone = Asia/Shanghai\ndefault_timezone = Asia/Shanghai\n"
                    "timeformat = %%H:%%M\ndateformat = %%Y-%%m-%%d\nlongdateformat = %%Y-%%m-%%d\n"
                    "datetimeformat = %%Y-%%m-%%d %%H:%%M\nlongdatetimeformat = %%Y-%%m-%%d %%H:%%M\n"
                    "[sqlite]\npath = %s/khal.db\n" % (khal, khal))
        small = os.path.join(self.tmp.name, "small.ics")
        H.run([MOONLEAF, "ics", "--list", self.list, "--from", "2024", "--to", "2025", "--out", small], env=self.env)
        env = dict(self.env, XDG_CONFIG_HOME=khal, XDG_DATA_HOME=khal)
        H.run(["khal", "-c", config, "import", "--batch", "-a", "lunar", small], env=env)

        def listed(day):
            out = H.run(["khal", "-c", config, "list", "--format", "{title}", day, "1d"], env=env).stdout
            return out.decode("utf-8")

        kCases = [
            # (day, titles that must be listed, titles that must not)
            ("2024-02-29", ["闰日节", "33岁"], []),            # 29 February, Gregorian birthday of 1992
            ("2025-02-28", [], ["闰日节"]),
            ("2024-10-01", ["国庆🎉", "第二个", "第三个"], ["第四个不显示"]),
            ("2024-04-24", ["45岁生日"], []),                  # lunar 3-16 of 2024, born 1980
            ("2025-05-31", ["交房租 31"], ["月底 30"]),
            ("2025-04-30", ["月底 30"], ["交房租 31"]),
            ("2025-01-03", ["周五, 倒垃圾"], []),
        ]
        for day, present, absent in kCases:
            with self.subTest(day=day):
                out = listed(day)
                for t in present:
                    self.assertIn(t, out)
                for t in absent:
                    self.assertNotIn(t, out)


if __name__ == "__main__":
    H.run_tests(sys.modules[__name__])
