#!/usr/bin/env python3
"""Computes the engine's calendar tables from one ephemeris and writes them as
C++ source: the lunar year words, the solar-term days, and the instants (to
the minute, Beijing time) of every solar term and new moon, with a doubt flag
on those that lie too close to midnight to be sure of their day.

Ephemeris: the Swiss Ephemeris (Debian libswe2.0 + swe-basic-data, files
sepl_18/semo_18 compressed from JPL DE431), called through ctypes. Positions
are apparent geocentric ecliptic longitudes of date (light time, aberration,
nutation IAU 2000B). Delta T (TT - UT): the library's own model,
swe_deltat_ex with the DE431 tidal acceleration: tabulated values from
observations to the present, then its extrapolation (see README.md). Beijing
time is UTC+8 throughout.

  solar term   the instant the Sun's longitude reaches a multiple of 15
               degrees (小寒 285 .. 冬至 270); principal terms (中气) are the
               multiples of 30 (大寒, 雨水 .. 冬至)
  new moon     the instant the Moon's longitude equals the Sun's
  lunar month  from the day of one new moon to the day before the next
  month 11     the month containing the day of the winter solstice (冬至)
  leap month   in a year of 13 months from one month 11 to the next, the
               first month that contains no principal term; it takes the
               number of the month before it

Usage:
  lunartables.py --write [ROOT]    regenerate the tables under ROOT/calendar
                                   and the near-midnight report
  lunartables.py --check [ROOT]    exit 1 when a committed file differs
  lunartables.py --list terms|newmoons YEAR   instants, Beijing time
"""
import argparse
import ctypes
import datetime
import math
import os
import sys

FIRST_YEAR = 1900          # first lunar year; the first solar-term row
LAST_YEAR = 2100           # last lunar year (it ends in January 2101)
TERM_LAST_YEAR = LAST_YEAR + 1
NEAR_REPORT_MINUTES = 10   # the report lists everything this close to midnight
BEIJING = 8.0 / 24.0       # UTC+8, days
# Beijing local mean time (116°25′ E), the reference of the official
# calendars before 1929; used only to explain departures.
BEIJING_LOCAL = (116.0 + 25.0 / 60.0) / 360.0

NAMES = ["小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨",
         "立夏", "小满", "芒种", "夏至", "小暑", "大暑", "立秋", "处暑",
         "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"]

SYNODIC = 29.530588861
TROPICAL = 365.242189

# Days where the official calendar departs from this computation: the first
# day of a lunar month as computed (new moon, UTC+8) -> the official day.
# The calendars of the Republic's Central Observatory for 1914-1920 reckoned
# the day in Beijing local mean time (116°25′ E, UTC+7:45:40): each of these
# new moons falls a few minutes after midnight in UTC+8 but before midnight
# in local time, and the official month begins a day earlier. The generator
# checks each entry against the local-time instant.
LOCAL_MERIDIAN_NEW_MOONS = {
    datetime.date(1914, 11, 18): datetime.date(1914, 11, 17),   # 00:01:41 UTC+8, 23:47:21 local
    datetime.date(1916, 2, 4): datetime.date(1916, 2, 3),       # 00:05:15 UTC+8, 23:50:55 local
    datetime.date(1920, 11, 11): datetime.date(1920, 11, 10),   # 00:04:48 UTC+8, 23:50:28 local
}

HERE = os.path.dirname(os.path.abspath(__file__))


# --- ephemeris ---------------------------------------------------------------

class Ephemeris:
    SEFLG_SWIEPH = 2
    SEFLG_SPEED = 256
    SE_SUN, SE_MOON = 0, 1

    def __init__(self, path="/usr/share/libswe/ephe"):
        self.lib = ctypes.CDLL("libswe.so.2")
        self.lib.swe_set_ephe_path(path.encode())
        self.lib.swe_calc.argtypes = [ctypes.c_double, ctypes.c_int, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_double), ctypes.c_char_p]
        self.lib.swe_calc.restype = ctypes.c_int
        self.lib.swe_deltat_ex.argtypes = [ctypes.c_double, ctypes.c_int, ctypes.c_char_p]
        self.lib.swe_deltat_ex.restype = ctypes.c_double
        self.xx = (ctypes.c_double * 6)()
        self.err = ctypes.create_string_buffer(256)
        # The compressed DE431 files must be found: without them the library
        # silently falls back to its analytical Moshier ephemeris.
        flags = self.lib.swe_calc(2451545.0, self.SE_MOON, self.SEFLG_SWIEPH, self.xx, self.err)
        if flags < 0 or not flags & self.SEFLG_SWIEPH:
            raise SystemExit("lunartables: Swiss Ephemeris files not found in %s "
                             "(install swe-basic-data)" % path)

    def longitude(self, body, jd_tt):
        """Apparent geocentric longitude (degrees) and its speed (degrees/day)."""
        flags = self.lib.swe_calc(jd_tt, body, self.SEFLG_SWIEPH | self.SEFLG_SPEED, self.xx, self.err)
        if flags < 0 or not flags & self.SEFLG_SWIEPH:
            raise SystemExit("lunartables: swe_calc failed: %s" % self.err.value.decode())
        return self.xx[0], self.xx[3]

    def delta_t(self, jd_ut):
        """TT - UT in days at a UT instant."""
        return self.lib.swe_deltat_ex(jd_ut, self.SEFLG_SWIEPH, self.err)

    def to_ut(self, jd_tt):
        ut = jd_tt - self.delta_t(jd_tt)
        return jd_tt - self.delta_t(ut)


def wrap(deg):
    """Angle folded into -180..180."""
    return (deg + 180.0) % 360.0 - 180.0


def solve_term(eph, longitude, jd_guess):
    """TT instant the Sun's apparent longitude reaches `longitude`."""
    jd = jd_guess
    for _ in range(30):
        lon, speed = eph.longitude(eph.SE_SUN, jd)
        step = wrap(lon - longitude) / speed
        jd -= step
        if abs(step) < 1e-8:   # about 1 ms
            return jd
    raise RuntimeError("solar longitude %g did not converge near JD %f" % (longitude, jd_guess))


def solve_new_moon(eph, jd_guess):
    """TT instant the Moon's and Sun's apparent longitudes are equal."""
    jd = jd_guess
    for _ in range(30):
        moon, vm = eph.longitude(eph.SE_MOON, jd)
        sun, vs = eph.longitude(eph.SE_SUN, jd)
        step = wrap(moon - sun) / (vm - vs)
        jd -= step
        if abs(step) < 1e-8:
            return jd
    raise RuntimeError("new moon did not converge near JD %f" % jd_guess)


# --- time --------------------------------------------------------------------

JD_ORDINAL = 1721424.5   # JD of 0001-01-01 00:00 minus one day (ordinal 1)


def civil(jd, offset):
    """(date, seconds into the day) of a UT instant in a zone `offset` days ahead."""
    local = jd + offset - JD_ORDINAL
    day = math.floor(local)
    return datetime.date.fromordinal(day), (local - day) * 86400.0


def jd_of(date):
    return date.toordinal() + JD_ORDINAL


def doubt_margin(year):
    """Seconds either side of midnight within which the day of an instant of
    `year` is in doubt: ephemeris and time scales (1 s, which covers the Moon's
    and Sun's longitude errors of DE431 and of the compressed files, and
    Delta T's error up to the present), plus the growing error of the Delta T
    extrapolation after 2024, taken as 0.04 s per year squared: about three
    times the error that past forecasts of Delta T reached 20 to 25 years
    ahead (e.g. the 2006 polynomials were 5 s high for 2025)."""
    if year < 1955:       # Delta T from telescopic timings, before atomic time
        return 2.0
    if year <= 2024:
        return 1.0
    return 1.0 + 0.04 * (year - 2024) ** 2


class Instant:
    __slots__ = ("kind", "index", "jd_ut", "date", "secs", "margin")

    def __init__(self, kind, index, jd_ut):
        self.kind = kind            # "term" or "newmoon"
        self.index = index          # term index 0..23 (小寒..冬至); -1 for a new moon
        self.jd_ut = jd_ut
        self.date, self.secs = civil(jd_ut, BEIJING)
        self.margin = doubt_margin(self.date.year)

    @property
    def principal(self):
        return self.kind == "newmoon" or self.index % 2 == 1

    @property
    def gap(self):
        """Seconds to the nearer midnight."""
        return min(self.secs, 86400.0 - self.secs)

    @property
    def doubtful(self):
        return self.gap < self.margin

    @property
    def name(self):
        return NAMES[self.index] if self.kind == "term" else ""

    def stamp(self, digits=0):
        s = self.secs
        if digits == 0:
            return "%s %02d:%02d" % (self.date.isoformat(), s // 3600, s % 3600 // 60)
        return "%s %02d:%02d:%0*.*f" % (self.date.isoformat(), s // 3600, s % 3600 // 60,
                                        3 + digits, digits, s % 60)


# --- computation -------------------------------------------------------------

def compute_terms(eph, first_year, last_year):
    """Every solar term of the Gregorian years first_year..last_year."""
    terms = []
    for year in range(first_year, last_year + 1):
        for i in range(24):
            month = i // 2 + 1
            guess = jd_of(datetime.date(year, month, 6 if i % 2 == 0 else 21))
            jd = solve_term(eph, (285.0 + 15.0 * i) % 360.0, guess)
            t = Instant("term", i, eph.to_ut(jd))
            assert t.date.year == year and t.date.month == month, (year, i, t.date)
            terms.append(t)
    return terms


def compute_new_moons(eph, first, last):
    """Every new moon whose Beijing day lies in first..last (dates)."""
    k = math.floor((jd_of(first) - 2451550.09766) / SYNODIC) - 1
    moons = []
    while True:
        jd = solve_new_moon(eph, 2451550.09766 + SYNODIC * k)
        m = Instant("newmoon", -1, eph.to_ut(jd))
        k += 1
        if m.date < first:
            continue
        if m.date > last:
            return moons
        if moons:
            assert 29 <= (m.date - moons[-1].date).days <= 30, m.date
        moons.append(m)


class Month:
    __slots__ = ("start", "days", "number", "leap", "principal")

    def __init__(self, start, days):
        self.start, self.days = start, days
        self.number, self.leap, self.principal = 0, False, False


def lunar_months(moons, terms):
    """Months from the new-moon days, numbered by the winter solstices."""
    starts = []
    for m in moons:
        official = LOCAL_MERIDIAN_NEW_MOONS.get(m.date)
        if official is not None:
            assert civil(m.jd_ut, BEIJING_LOCAL)[0] == official, m.date
        starts.append(official or m.date)
    months = [Month(a, (b - a).days) for a, b in zip(starts, starts[1:])]
    principal_days = sorted(t.date for t in terms if t.principal)
    i = 0
    for m in months:
        end = m.start + datetime.timedelta(days=m.days)
        while i < len(principal_days) and principal_days[i] < m.start:
            i += 1
        m.principal = i < len(principal_days) and principal_days[i] < end

    def containing(day):
        return max(j for j, m in enumerate(months) if m.start <= day)

    solstices = [t.date for t in terms if t.index == 23]
    for a_day, b_day in zip(solstices, solstices[1:]):
        a, b = containing(a_day), containing(b_day)
        assert b - a in (12, 13), (a_day, b - a)
        leap = -1
        if b - a == 13:
            leap = next(j for j in range(a + 1, b) if not months[j].principal)
        number = 11
        months[a].number = 11
        for j in range(a + 1, b):
            if j == leap:
                months[j].number, months[j].leap = number, True
            else:
                number = number % 12 + 1
                months[j].number = number
    return [m for m in months if m.number]


def year_words(months):
    """{lunar year: word} in the engine's layout: bits 4..15 months 1..12
    (bit 15 = month 1, 1 = 30 days), bits 0..3 the leap month, bit 16 its
    length."""
    words = {}
    year = None
    for m in months:
        if m.number == 1 and not m.leap:
            year = m.start.year
            words[year] = 0
        if year is None:
            continue
        big = 1 if m.days == 30 else 0
        if m.leap:
            words[year] |= m.number | big << 16
        else:
            words[year] |= big << (16 - m.number)
    return words


def year_starts(months):
    return {m.start.year: m.start for m in months if m.number == 1 and not m.leap}


def moved(inst):
    """A copy of `inst` on the other side of its nearer midnight."""
    other = Instant(inst.kind, inst.index, inst.jd_ut)
    other.date += datetime.timedelta(days=1 if inst.secs >= 43200 else -1)
    return other


class Calendar:
    """Everything the tables are made of, computed once."""

    def __init__(self):
        eph = Ephemeris()
        # Terms from the year before the first lunar year (its solstice numbers
        # the first months) to the year after the last term row (its solstice
        # closes the last lunar year's sui).
        self.terms = compute_terms(eph, FIRST_YEAR - 1, TERM_LAST_YEAR)
        self.moons = compute_new_moons(eph, datetime.date(FIRST_YEAR - 1, 10, 1),
                                       datetime.date(TERM_LAST_YEAR + 1, 2, 28))
        months = lunar_months(self.moons, self.terms)
        all_words = year_words(months)
        self.words = [all_words[y] for y in range(FIRST_YEAR, LAST_YEAR + 1)]
        starts = year_starts(months)
        self.first_day = starts[FIRST_YEAR]
        self.last_day = starts[LAST_YEAR + 1] - datetime.timedelta(days=1)
        self.table_terms = [t for t in self.terms if FIRST_YEAR <= t.date.year <= TERM_LAST_YEAR]
        self.table_moons = [m for m in self.moons if FIRST_YEAR <= m.date.year <= TERM_LAST_YEAR]

    def words_if_moved(self, inst):
        """{year: (word, other word)} that change when `inst` falls on the
        other side of midnight."""
        terms = [moved(t) if t is inst else t for t in self.terms]
        moons = [moved(m) if m is inst else m for m in self.moons]
        other = year_words(lunar_months(moons, terms))
        return {y: (self.words[y - FIRST_YEAR], other[y]) for y in range(FIRST_YEAR, LAST_YEAR + 1)
                if other[y] != self.words[y - FIRST_YEAR]}

    def term_rows(self):
        rows = []
        for year in range(FIRST_YEAR, TERM_LAST_YEAR + 1):
            row = []
            terms = [t for t in self.table_terms if t.date.year == year]
            for m in range(12):
                first, second = terms[2 * m].date.day, terms[2 * m + 1].date.day
                h, l = 15 - first, second - 15
                assert 0 <= h <= 15 and 0 <= l <= 15, (year, m + 1)
                row.append(h << 4 | l)
            rows.append(row)
        return rows


# --- output ------------------------------------------------------------------

GENERATED = "// Generated by tools/lunartables/lunartables.py; do not edit by hand."


def render_year_table(cal):
    out = [GENERATED,
           "// The lunar year words, %d..%d, computed from the new moons and solar" % (FIRST_YEAR, LAST_YEAR),
           "// terms (Swiss Ephemeris, Beijing time), kept constexpr so the engine can",
           "// derive its per-year day counts at compile time. Layout: see LunarTables.h.",
           "// Lunar %d begins on %s; lunar %d ends on %s." % (
               FIRST_YEAR, cal.first_day.isoformat(), LAST_YEAR, cal.last_day.isoformat()),
           "//",
           "// Six words of 1900..2049 differ from the long-circulating form of this",
           "// table, which disagrees with the official Chinese calendar on 328 days;",
           "// lunar-javascript and ICU's Chinese calendar agree with the computation:",
           "//   1933 06E95 -> 16A95  leap 5th month 30 days, 6th month 29 (1933-07-22..08-20)",
           "//   1954 0A5D0 -> 0A5B0  10th month 29 days, 11th 30 (1954-11-25..12-24)",
           "//   1956 052D0 -> 052B0  10th month 29 days, 11th 30 (1956-12-02..12-31)",
           "//   1978 0B5A0 -> 0B6A0  7th month 30 days, 8th 29 (1978-09-02..10-01)",
           "//   1996 055C0 -> 05AC0  5th and 7th months 30 days, 6th and 8th 29",
           "//                        (1996-07-15..08-13 and 09-12..10-11)",
           "//   2033 04BD7 -> 04AFB  the leap month follows the 11th month, not the 7th",
           "//                        (a 29-day leap month; 2033-08-25..2034-01-19)",
           "// The months beginning 1914-11-17, 1916-02-03 and 1920-11-10 follow the",
           "// official calendars of the time, reckoned in Beijing local mean time",
           "// (116°25′ E); in UTC+8 those new moons fall just after midnight.",
           "#pragma once",
           "#include <cstdint>",
           "",
           "inline constexpr uint32_t LunarYearTable[%d] = {" % len(cal.words)]
    for i in range(0, len(cal.words), 10):
        chunk = cal.words[i:i + 10]
        cells = ", ".join("0x%05X" % w for w in chunk)
        last = FIRST_YEAR + i + len(chunk) - 1
        label = "%d-%d" % (FIRST_YEAR + i, last) if len(chunk) > 1 else "%d" % last
        out.append("    %s,  // %s" % (cells, label))
    out.append("};")
    return "\n".join(out) + "\n"


def render_term_table(cal):
    out = [GENERATED,
           "// Solar-term days of the Gregorian years %d..%d in Beijing time (UTC+8)," % (
               FIRST_YEAR, TERM_LAST_YEAR),
           "// from the Sun's apparent longitude (Swiss Ephemeris, delta-T).",
           "// Row = year - %d, column = month - 1; high nibble h: first term on" % FIRST_YEAR,
           "// day 15 - h; low nibble l: second term on day 15 + l.",
           '#include "calendar/LunarTables.h"',
           "",
           "const uint8_t SolarTermTable[calendar::kTermYearCount * 12] = {"]
    for i, row in enumerate(cal.term_rows()):
        cells = ", ".join("0x%02X" % b for b in row)
        out.append("    %s,  // %d" % (cells, FIRST_YEAR + i))
    out.append("};")
    return "\n".join(out) + "\n"


EPOCH = datetime.date(FIRST_YEAR, 1, 1)


def minutes_since_epoch(inst):
    return (inst.date - EPOCH).days * 1440 + int(inst.secs // 60)


def render_instant_table(cal):
    out = [GENERATED,
           "// Instants of the solar terms and new moons, Beijing time (UTC+8), to the",
           "// minute (rounded down, so the minute stays on the instant's day), from",
           "// the same computation as the term and year tables. A set top bit marks",
           "// an instant closer to midnight than the doubt margin of its year.",
           '#include "calendar/InstantTables.h"',
           "",
           "// Term 2 * (month - 1) + k of year kTermFirstYear + row: minute of its day.",
           "const uint16_t TermMinuteTable[calendar::kTermYearCount * 24] = {"]
    for year in range(FIRST_YEAR, TERM_LAST_YEAR + 1):
        terms = [t for t in cal.table_terms if t.date.year == year]
        cells = ["0x%04X" % (int(t.secs // 60) | (0x8000 if t.doubtful else 0)) for t in terms]
        out.append("    %s,  // %d" % (", ".join(cells[:12]), year))
        out.append("    %s," % ", ".join(cells[12:]))
    out.append("};")
    out.append("")
    out.append("// New moons in time order: minutes since %s 00:00 Beijing time." % EPOCH.isoformat())
    out.append("const uint32_t NewMoonTable[calendar::kNewMoonCount] = {")
    for year in range(FIRST_YEAR, TERM_LAST_YEAR + 1):
        moons = [m for m in cal.table_moons if m.date.year == year]
        cells = ["0x%08X" % (minutes_since_epoch(m) | (0x80000000 if m.doubtful else 0)) for m in moons]
        for i in range(0, len(cells), 7):
            tail = "  // %d" % year if i == 0 else ""
            out.append("    %s,%s" % (", ".join(cells[i:i + 7]), tail))
    out.append("};")
    return "\n".join(out) + "\n"


def render_instant_header(cal):
    return "\n".join([
        GENERATED,
        "// Compiled-in instants of the solar terms and new moons (Beijing time, to",
        "// the minute) with the doubt flag of the near-midnight ones.",
        "#pragma once",
        "#include <cstdint>",
        "",
        '#include "calendar/LunarTables.h"',
        "",
        "namespace calendar {",
        "constexpr int32_t kNewMoonCount = %d;   // new moons of %d-01-01..%d-12-31" % (
            len(cal.table_moons), FIRST_YEAR, TERM_LAST_YEAR),
        "constexpr uint16_t kTermDoubt = 0x8000;",
        "constexpr uint32_t kNewMoonDoubt = 0x80000000u;",
        "}  // namespace calendar",
        "",
        "extern const uint16_t TermMinuteTable[calendar::kTermYearCount * 24];",
        "extern const uint32_t NewMoonTable[calendar::kNewMoonCount];",
    ]) + "\n"


def render_report(cal):
    out = ["Near-midnight instants %d-%d (Beijing time, UTC+8)" % (FIRST_YEAR, TERM_LAST_YEAR),
           "Generated by tools/lunartables/lunartables.py; do not edit by hand.",
           "",
           "Every new moon and solar term within %d minutes of midnight. gap: seconds" % NEAR_REPORT_MINUTES,
           "to the nearer midnight (negative: before it); margin: the doubt margin of",
           "its year (ephemeris and Delta T); doubt: the gap is smaller than the margin.",
           "The day column is the day the tables use.",
           "",
           "%-8s %-22s %9s %8s %-5s %-10s %s" % ("kind", "instant", "gap", "margin", "doubt", "day", "name")]
    near = [x for x in cal.table_terms + cal.table_moons if x.gap < NEAR_REPORT_MINUTES * 60]
    near.sort(key=lambda x: x.jd_ut)
    for x in near:
        signed = x.secs if x.secs < 43200 else x.secs - 86400.0
        kind = "newmoon" if x.kind == "newmoon" else ("term*" if x.principal else "term")
        day = x.date.isoformat()
        if x.kind == "newmoon" and x.date in LOCAL_MERIDIAN_NEW_MOONS:
            day = LOCAL_MERIDIAN_NEW_MOONS[x.date].isoformat() + " (116°25′ E)"
        line = "%-8s %-22s %+9.1f %8.1f %-5s %-10s %s" % (
            kind, x.stamp(1), signed, x.margin, "yes" if x.doubtful else "no", day, x.name)
        out.append(line.rstrip())
    out.append("")
    out.append("term*: a principal term (中气), which places the leap month.")
    out.append("")
    out.append("Within the margin (marked in the engine's instant table), and what the")
    out.append("other day would change:")
    for x in near:
        if not x.doubtful:
            continue
        other = moved(x).date
        if x.kind == "term":
            effect = "the term day %s instead of %s" % (other.isoformat(), x.date.isoformat())
        else:
            effect = "a month beginning on %s instead of %s" % (other.isoformat(), x.date.isoformat())
        changes = cal.words_if_moved(x)
        words = "; ".join("lunar %d %05X -> %05X" % (y, a, b) for y, (a, b) in sorted(changes.items()))
        out.append("  %s %s: %s; %s" % (x.stamp(1), x.name or "new moon", effect,
                                        words or "no lunar year word changes"))
    return "\n".join(out) + "\n"


def outputs(cal, root):
    return [
        (os.path.join(root, "calendar", "LunarYearTable.h"), render_year_table(cal)),
        (os.path.join(root, "calendar", "SolarTermTable.cpp"), render_term_table(cal)),
        (os.path.join(root, "calendar", "InstantTables.h"), render_instant_header(cal)),
        (os.path.join(root, "calendar", "InstantTables.cpp"), render_instant_table(cal)),
        (os.path.join(root, "tools", "lunartables", "near-midnight.txt"), render_report(cal)),
    ]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    g = ap.add_mutually_exclusive_group(required=True)
    g.add_argument("--write", metavar="ROOT", nargs="?", const=os.path.dirname(os.path.dirname(HERE)))
    g.add_argument("--check", metavar="ROOT", nargs="?", const=os.path.dirname(os.path.dirname(HERE)))
    g.add_argument("--list", nargs=2, metavar=("WHAT", "YEAR"))
    args = ap.parse_args()

    cal = Calendar()
    if args.list:
        what, year = args.list[0], int(args.list[1])
        items = cal.terms if what == "terms" else cal.moons
        for x in items:
            if x.date.year == year:
                print("%s %s%s" % (x.stamp(2), x.name, " ?" if x.doubtful else ""))
        return 0

    if args.write:
        for path, text in outputs(cal, args.write):
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return 0

    bad = 0
    for path, text in outputs(cal, args.check):
        with open(path, encoding="utf-8") as f:
            committed = f.read()
        if committed == text:
            print("lunartables: %s matches" % os.path.relpath(path, args.check))
            continue
        bad += 1
        print("lunartables: %s differs from the generator's output" % path, file=sys.stderr)
        old, new = committed.splitlines(), text.splitlines()
        shown = 0
        for a, b in zip(old, new):
            if a != b and shown < 20:
                print("  committed: %s\n  generated: %s" % (a.strip(), b.strip()), file=sys.stderr)
                shown += 1
        if len(old) != len(new):
            print("  committed %d lines, generated %d" % (len(old), len(new)), file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
