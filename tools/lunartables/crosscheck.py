#!/usr/bin/env python3
"""Compares the generator and `moonleaf days` with the peers dumped by
crosscheck.js: every day of 1900-01-31..2101-01-28 column by column against
lunar-javascript, every term instant against lunar-javascript and astronomia,
every new moon against astronomia. Prints each difference and the largest
instant differences.

  crosscheck.py DIR MOONLEAF    (DIR holds days.tsv and peers.json)
"""
import datetime
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lunartables as L  # noqa: E402


def main():
    folder, moonleaf = sys.argv[1], sys.argv[2]
    cal = L.Calendar()
    peers = json.load(open(os.path.join(folder, "peers.json")))

    # Days: moonleaf's columns 1-6, 10, 11, 13-17 against lunar-javascript.
    ours = subprocess.run([moonleaf, "days", "1900-01-31", "2101-01-28"], check=True,
                          capture_output=True, text=True).stdout.splitlines()[1:]
    theirs = open(os.path.join(folder, "days.tsv"), encoding="utf-8").read().splitlines()
    assert len(ours) == len(theirs), (len(ours), len(theirs))
    keep = [0, 1, 2, 3, 4, 5, 9, 10, 12, 13, 14, 15, 16]
    differing = 0
    for a, b in zip(ours, theirs):
        a = "\t".join(a.split("\t")[i] for i in keep)
        if a != b:
            differing += 1
            print("day      moonleaf %s\n         lunar-js %s" % (a, b))
    print("days: %d of %d differ from lunar-javascript" % (differing, len(ours)))

    def stamp(t):
        return datetime.datetime.combine(t.date, datetime.time()) + datetime.timedelta(seconds=t.secs)

    def from_jd(jd):
        day, secs = L.civil(jd, 0.0)
        return datetime.datetime.combine(day, datetime.time()) + datetime.timedelta(seconds=secs)

    terms = {(t.date.year, t.index): t for t in cal.terms}
    for label, rows, parse in (("lunar-javascript", peers["lj_terms"], datetime.datetime.fromisoformat),
                               ("astronomia", peers["as_terms"], from_jd)):
        spread = {}
        for year, i, value in rows:
            t = terms[(year, i)]
            other = parse(value)
            diff = (other - stamp(t)).total_seconds()
            era = "1900-2024" if year <= 2024 else "2025-2101"
            spread.setdefault(era, []).append((diff, t))
            if other.date() != t.date:
                print("term     %s %s: generator %s, %s %s" % (year, L.NAMES[i], t.stamp(1), label, other))
        for era, values in sorted(spread.items()):
            values.sort(key=lambda v: v[0])
            lo, hi = values[0], values[-1]
            print("terms %s, %s: %+.1f s (%s) .. %+.1f s (%s)" % (
                label, era, lo[0], lo[1].stamp(), hi[0], hi[1].stamp()))

    spread = {}
    for jd in peers["as_moons"]:
        other = from_jd(jd)
        m = min(cal.moons, key=lambda x: abs(x.jd_ut + L.BEIJING - jd))
        diff = (other - stamp(m)).total_seconds()
        if not 1900 <= m.date.year <= 2101 or abs(diff) > 3600:
            continue
        era = "1900-2024" if m.date.year <= 2024 else "2025-2101"
        spread.setdefault(era, []).append((diff, m))
        if other.date() != m.date:
            print("new moon generator %s, astronomia %s" % (m.stamp(1), other))
    for era, values in sorted(spread.items()):
        values.sort(key=lambda v: v[0])
        lo, hi = values[0], values[-1]
        print("new moons astronomia, %s: %+.1f s (%s) .. %+.1f s (%s)" % (
            era, lo[0], lo[1].stamp(), hi[0], hi[1].stamp()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
