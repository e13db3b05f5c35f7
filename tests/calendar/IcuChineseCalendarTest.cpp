// Every day of the engine's range against ICU's Chinese calendar.
//
// ICU computes the calendar astronomically with a lower-precision model of
// the Sun and Moon. Where a new moon or a principal term falls within about
// 20 minutes of Beijing midnight it can put the event on the wrong day, and
// then a month starts a day early or late, or the leap month moves. Those
// days are listed below, each with its cause; everywhere else the two must
// agree exactly. The event times are Beijing time (UTC+8) from the table
// generator (tools/lunartables: DE431 through the Swiss Ephemeris); up to 2049
// the engine's dates on these runs agree with the official calendar, after it
// with the generator's best computation (see tools/lunartables/README.md).
#include <gtest/gtest.h>
#include <unicode/ucal.h>

#include <string>
#include <vector>

#include "calendar/LunarDate.h"

namespace {

struct Lunar {
    int32_t year, month, day;
    bool leap;
    bool operator==(const Lunar&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Lunar& l) {
    return os << l.year << "-" << l.month << "-" << l.day << (l.leap ? " leap" : "");
}

struct Ymd {
    int32_t year, month, day;
    int32_t Number() const { return DayNumber({year, month, day, 0}); }
};

struct ExpectedRun {
    Ymd first, last;
    Lunar engine;  // on the first day
    Lunar icu;     // on the first day
    const char* cause;
};

const ExpectedRun kExpectedDifferences[] = {
    {{1917, 3, 23}, {1917, 5, 20}, {1917, 2, 1, true}, {1917, 3, 1, false},
     "谷雨 at 1917-04-21 00:17: the month from 03-23 holds no principal term and is the leap 2nd month; "
     "ICU puts 谷雨 on 04-20 and the leap month after the 3rd"},
    {{1922, 6, 25}, {1922, 8, 22}, {1922, 5, 1, true}, {1922, 6, 1, false},
     "大暑 at 1922-07-24 00:20: the month from 06-25 is the leap 5th month; ICU puts 大暑 on 07-23 and "
     "the leap month after the 6th"},
    {{1954, 2, 3}, {1954, 3, 4}, {1954, 1, 1, false}, {1953, 12, 30, false},
     "new moon at 1954-02-03 23:55: New Year is 02-03; ICU starts it on 02-04"},
    {{1955, 2, 22}, {1955, 3, 23}, {1955, 2, 1, false}, {1955, 1, 30, false},
     "new moon at 1955-02-22 23:54: the 2nd month starts 02-22; ICU starts it on 02-23"},
    {{1987, 7, 26}, {1987, 9, 22}, {1987, 6, 1, true}, {1987, 7, 1, false},
     "处暑 at 1987-08-24 00:10: the month from 07-26 is the leap 6th month; ICU puts 处暑 on 08-23 and "
     "the leap month after the 7th"},
    {{1999, 1, 17}, {1999, 2, 15}, {1998, 12, 1, false}, {1998, 11, 30, false},
     "new moon at 1999-01-17 23:46: the 12th month starts 01-17; ICU starts it on 01-18"},
    {{2012, 8, 17}, {2012, 9, 15}, {2012, 7, 1, false}, {2012, 6, 30, false},
     "new moon at 2012-08-17 23:55: the 7th month starts 08-17; ICU starts it on 08-18"},
    {{2018, 11, 7}, {2018, 12, 6}, {2018, 9, 30, false}, {2018, 10, 1, false},
     "new moon at 2018-11-08 00:02: the 10th month starts 11-08; ICU starts it on 11-07"},
    {{2027, 2, 6}, {2027, 3, 7}, {2027, 1, 1, false}, {2026, 12, 30, false},
     "new moon at 2027-02-06 23:56: New Year is 02-06; ICU starts it on 02-07"},
    {{2030, 2, 2}, {2030, 3, 3}, {2029, 12, 30, false}, {2030, 1, 1, false},
     "new moon at 2030-02-03 00:08: New Year is 02-03; ICU starts it on 02-02"},
    {{2070, 3, 12}, {2070, 4, 10}, {2070, 2, 1, false}, {2070, 1, 30, false},
     "new moon at 2070-03-12 23:52:50: the 2nd month starts 03-12; ICU starts it on 03-13"},
    {{2097, 8, 7}, {2097, 9, 5}, {2097, 6, 30, false}, {2097, 7, 1, false},
     "new moon at 2097-08-08 00:01:26, inside the doubt margin of 214 s (Delta T forecast): the 7th month "
     "starts 08-08; ICU, with a larger Delta T, starts it on 08-07"},
};

class IcuChinese {
public:
    IcuChinese() {
        UErrorCode status = U_ZERO_ERROR;
        cal_ = ucal_open(u"UTC", -1, "en@calendar=chinese", UCAL_DEFAULT, &status);
        if (U_FAILURE(status)) cal_ = nullptr;
    }
    ~IcuChinese() {
        if (cal_) ucal_close(cal_);
    }
    bool ok() const { return cal_ != nullptr; }

    // The lunar date of the Gregorian day `dayNumber` (0001-01-01 = 1), and the
    // position of its year in the sixty-year cycle (0 = 甲子).
    bool At(int32_t dayNumber, Lunar* lunar, int32_t* cycleYear) {
        // Noon UTC of the day: ICU then evaluates that civil day.
        const double unixDays = dayNumber - 719163.0;  // 1970-01-01 is day 719163
        UErrorCode status = U_ZERO_ERROR;
        ucal_setMillis(cal_, (unixDays * 86400.0 + 43200.0) * 1000.0, &status);
        lunar->year = ucal_get(cal_, UCAL_EXTENDED_YEAR, &status) - 2637;
        lunar->month = ucal_get(cal_, UCAL_MONTH, &status) + 1;
        lunar->day = ucal_get(cal_, UCAL_DATE, &status);
        lunar->leap = ucal_get(cal_, UCAL_IS_LEAP_MONTH, &status) != 0;
        *cycleYear = ucal_get(cal_, UCAL_YEAR, &status) - 1;
        return U_SUCCESS(status);
    }

private:
    UCalendar* cal_ = nullptr;
};

TEST(IcuChineseCalendar, EveryDayAgreesExceptTheListedRuns) {
    IcuChinese icu;
    ASSERT_TRUE(icu.ok());
    struct Found {
        int32_t first, last;
        Lunar engine, icu;
    };
    std::vector<Found> found;
    const int32_t firstDay = DayNumber(LunarDate::kFirstDate), lastDay = DayNumber(LunarDate::kLastDate);
    calendar::SystemTime t{1900, 1, 0, 31};
    for (int32_t n = firstDay; n <= lastDay; ++n, StepDay(&t, false)) {
        LunarDate day(t.year, t.month, t.day);
        day.ToLunar();
        ASSERT_TRUE(day.IsConverted()) << t.year << "-" << t.month << "-" << t.day;
        const Lunar ours{day.lunarYear, day.lunarMonth, day.lunarDay, day.IsLeapMonth()};
        Lunar theirs{};
        int32_t cycle = 0;
        ASSERT_TRUE(icu.At(n, &theirs, &cycle));
        if (theirs.year == ours.year) {
            uint8_t stem = 0, branch = 0;
            day.YearGanZhi(&stem, &branch);
            ASSERT_EQ(stem, cycle % 10) << t.year << "-" << t.month << "-" << t.day;
            ASSERT_EQ(branch, cycle % 12) << t.year << "-" << t.month << "-" << t.day;
        }
        if (ours == theirs) continue;
        if (!found.empty() && found.back().last == n - 1) {
            found.back().last = n;
        } else {
            found.push_back({n, n, ours, theirs});
        }
    }

    const size_t expected = sizeof kExpectedDifferences / sizeof kExpectedDifferences[0];
    EXPECT_EQ(found.size(), expected);
    int32_t days = 0;
    for (size_t i = 0; i < found.size() && i < expected; ++i) {
        const ExpectedRun& run = kExpectedDifferences[i];
        SCOPED_TRACE(run.cause);
        EXPECT_EQ(found[i].first, run.first.Number());
        EXPECT_EQ(found[i].last, run.last.Number());
        EXPECT_EQ(found[i].engine, run.engine);
        EXPECT_EQ(found[i].icu, run.icu);
        days += found[i].last - found[i].first + 1;
    }
    EXPECT_EQ(days, 447);
    // A difference not listed above, for the failure message.
    for (size_t i = expected; i < found.size(); ++i) {
        ADD_FAILURE() << "unlisted difference from day " << found[i].first << " to " << found[i].last
                      << ": engine " << found[i].engine << ", ICU " << found[i].icu;
    }
}

}  // namespace
