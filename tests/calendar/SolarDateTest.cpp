// Gregorian arithmetic: weekdays, day numbers, month lengths, stepping.
#include <gtest/gtest.h>

#include <chrono>

#include "calendar/SolarDate.h"

namespace {

// Each expected index counts from 0 for Monday, and WeekdayOf must return that index plus one.
// 1752-09-02 and 1752-09-14 are consecutive weekdays, Wednesday and Thursday. Dates between them
// follow the Gregorian rule, while earlier dates, including 1752-02-29 and year 1, follow the
// Julian rule.
TEST(SolarDate, WeekdayCases) {
    const struct {
        int32_t year, month, day;
        int32_t index;  // 0 = Monday
    } kCases[] = {
        {2024, 1, 1, 0},
        {1900, 1, 31, 2},
        {1752, 9, 2, 2},   // last Julian day of the switch
        {1752, 9, 14, 3},  // first Gregorian day
        {1752, 9, 3, 6},   // 09-03..13 take the Gregorian branch
        {1752, 9, 13, 2},
        {1752, 2, 29, 5},  // January and February 1752 are still Julian
        {2000, 2, 29, 1},
        {2010, 2, 14, 6},
        {1, 1, 1, 5},      // Julian rule at year 1
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(WeekdayIndex(c.year, c.month, c.day), c.index);
        EXPECT_EQ(WeekdayOf(c.year, c.month, c.day), c.index + 1);
    }
}

// Starts at 1752-09-14 because std::chrono is proleptic Gregorian, while WeekdayOf uses the Julian
// rule before that date. FAIL ends the test at the first mismatch instead of reporting across some
// three million days.
TEST(SolarDate, WeekdayAgreesWithIsoWeekdayFrom1752To9999) {
    using namespace std::chrono;
    for (sys_days d = sys_days{year{1752} / 9 / 14}; d <= sys_days{year{9999} / 12 / 31}; d += days{1}) {
        const year_month_day ymd{d};
        const int32_t y = int(ymd.year()), m = unsigned(ymd.month()), dd = unsigned(ymd.day());
        const int32_t iso = weekday{d}.iso_encoding();  // 1 = Monday
        if (WeekdayOf(y, m, dd) != iso) {
            FAIL() << y << "-" << m << "-" << dd << ": " << WeekdayOf(y, m, dd) << " vs " << iso;
        }
    }
}

// DaysBetween(a, b) is DayNumber(a) minus DayNumber(b), so swapping the dates flips the sign, as
// the 20 and -20 cases show.
TEST(SolarDate, DayNumberCases) {
    EXPECT_EQ(DayNumber({1, 1, 1, 0}), 1);
    EXPECT_EQ(DayNumber({1900, 1, 31, 0}), 693626);
    EXPECT_EQ(DaysBetween({2010, 2, 14, 0}, {1900, 1, 31, 0}), 40191);
    EXPECT_EQ(DaysBetween({1900, 2, 20, 0}, {1900, 1, 31, 0}), 20);
    EXPECT_EQ(DaysBetween({1900, 1, 31, 0}, {1900, 2, 20, 0}), -20);
    // 1900 is a common year, 2000 a leap year.
    EXPECT_EQ(DaysBetween({1900, 3, 1, 0}, {1900, 2, 28, 0}), 1);
    EXPECT_EQ(DaysBetween({2000, 3, 1, 0}, {2000, 2, 28, 0}), 2);
    // The weekday field is not read.
    EXPECT_EQ(DayNumber({2010, 2, 14, 99}), DayNumber({2010, 2, 14, 7}));
}

// 0001-01-01 lies 719162 days before 1970-01-01, so shift is 719163. Unlike the weekday, DayNumber
// applies the Gregorian rule before 1752 as well.
TEST(SolarDate, DayNumberIsTheProlepticOrdinalOverYears1To9999) {
    using namespace std::chrono;
    // 0001-01-01 is day 1; sys_days counts from 1970-01-01.
    const int64_t shift = 1 - sys_days{year{1} / 1 / 1}.time_since_epoch().count();
    for (sys_days d = sys_days{year{1} / 1 / 1}; d <= sys_days{year{9999} / 12 / 31}; d += days{1}) {
        const year_month_day ymd{d};
        const SolarDate s{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), 0};
        if (DayNumber(s) != d.time_since_epoch().count() + shift) {
            FAIL() << s.year << "-" << s.month << "-" << s.day;
        }
    }
}

// Months 13 and 40 both count all twelve months and month 0 counts none, so the index into the
// month table is clamped.
TEST(SolarDate, DayNumberNeverReadsPastTheMonthTable) {
    // A month past December counts the whole year and no more.
    EXPECT_EQ(DayNumber({2010, 13, 1, 0}), DayNumber({2011, 1, 1, 0}));
    EXPECT_EQ(DayNumber({2010, 40, 1, 0}), DayNumber({2011, 1, 1, 0}));
    EXPECT_EQ(DayNumber({2010, 0, 1, 0}), DayNumber({2010, 1, 1, 0}));
}

// MonthLengths keeps February at 28, while MonthLength adds the leap day (2000 and 2024, not 1900
// or 2023) and returns 0 for month 13. SetFebruaryLength writes only index 1 of the shared
// StepMonthLengths, which stays as set until the next call.
TEST(SolarDate, MonthLengthTables) {
    const uint8_t expected[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(calendar::MonthLengths[i], expected[i]) << i;
    EXPECT_EQ(calendar::MonthLength(2000, 2), 29);
    EXPECT_EQ(calendar::MonthLength(1900, 2), 28);
    EXPECT_EQ(calendar::MonthLength(2024, 2), 29);
    EXPECT_EQ(calendar::MonthLength(2023, 2), 28);
    EXPECT_EQ(calendar::MonthLength(2023, 13), 0);

    SetFebruaryLength(2024);
    EXPECT_EQ(StepMonthLengths[1], 29);
    SetFebruaryLength(1900);
    EXPECT_EQ(StepMonthLengths[1], 28);
    for (int i = 0; i < 12; ++i) {
        if (i != 1) {
            EXPECT_EQ(StepMonthLengths[i], expected[i]) << i;
        }
    }
}

// SystemTime is initialised as year, month, dayOfWeek, day, so the 9 sits in the weekday field,
// which StepDay must leave alone. A step reaches 29 February only in leap years, and month 0,
// month 13 or day 0 leaves the value unchanged.
TEST(SolarDate, StepDayCases) {
    const struct {
        calendar::SystemTime from;
        bool backward;
        calendar::SystemTime to;
    } kCases[] = {
        {{2000, 2, 9, 28}, false, {2000, 2, 9, 29}},
        {{1900, 2, 9, 28}, false, {1900, 3, 9, 1}},
        {{2010, 12, 9, 31}, false, {2011, 1, 9, 1}},
        {{2010, 5, 9, 14}, false, {2010, 5, 9, 15}},
        {{2024, 3, 9, 1}, true, {2024, 2, 9, 29}},
        {{2023, 3, 9, 1}, true, {2023, 2, 9, 28}},
        {{2001, 1, 9, 1}, true, {2000, 12, 9, 31}},
        {{2010, 5, 9, 1}, true, {2010, 4, 9, 30}},
        // Not a date: nothing to step from, left as it is.
        {{2010, 13, 9, 1}, false, {2010, 13, 9, 1}},
        {{2010, 0, 9, 1}, true, {2010, 0, 9, 1}},
        {{2010, 5, 9, 0}, true, {2010, 5, 9, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.from.year << "-" << c.from.month << "-" << c.from.day
                                        << (c.backward ? " back" : " forward"));
        calendar::SystemTime t = c.from;
        StepDay(&t, c.backward);
        EXPECT_EQ(t.year, c.to.year);
        EXPECT_EQ(t.month, c.to.month);
        EXPECT_EQ(t.day, c.to.day);
        EXPECT_EQ(t.dayOfWeek, 9);  // untouched
    }
}

// Before each step the shared February length is set for the wrong kind of year: 2001, a common
// year, before stepping forward, and 2000, a leap year, before stepping back. A StepDay that
// trusted that table would therefore fail around some February. Each forward step from 1899-12-31
// to 2101-01-01 must add exactly one day number, and the backward step must return to the start.
TEST(SolarDate, StepDayWalksEveryDayBothWays) {
    // A stale February from an earlier call must not matter.
    calendar::SystemTime t{1899, 12, 0, 31};
    for (int32_t n = DayNumber({1899, 12, 31, 0}); n < DayNumber({2101, 1, 1, 0}); ++n) {
        calendar::SystemTime next = t;
        SetFebruaryLength(2001);
        StepDay(&next, false);
        ASSERT_EQ(DayNumber({next.year, next.month, next.day, 0}), n + 1) << t.year << "-" << t.month << "-" << t.day;
        calendar::SystemTime back = next;
        SetFebruaryLength(2000);
        StepDay(&back, true);
        ASSERT_EQ(back.year, t.year);
        ASSERT_EQ(back.month, t.month);
        ASSERT_EQ(back.day, t.day);
        t = next;
    }
}

// Both tables are indexed by WeekdayIndex with Monday first, so 2010-02-14 (index 6) selects the
// last entry.
TEST(SolarDate, WeekdayNames) {
    const char16_t* cn[7] = {u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六", u"星期日"};
    const char16_t* en[7] = {u"MONDAY", u"TUESDAY", u"WEDNESDAY", u"THURSDAY", u"FRIDAY", u"SATURDAY", u"SUNDAY"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(std::u16string(WeekdayNamesCN[i]), cn[i]);
        EXPECT_EQ(std::u16string(WeekdayNamesEN[i]), en[i]);
    }
    EXPECT_EQ(std::u16string(WeekdayNamesCN[WeekdayIndex(2010, 2, 14)]), u"星期日");
}

}  // namespace
