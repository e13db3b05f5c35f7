// Gregorian-to-lunar conversion, names, solar terms, Gan-Zhi and zodiac.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "calendar/LunarDate.h"
#include "calendar/LunarTables.h"

namespace {

std::u16string S(const CKvStringW& s) { return s.Str(); }

LunarDate Convert(int32_t y, int32_t m, int32_t d) {
    LunarDate day(y, m, d);
    day.ToLunar();
    return day;
}

TEST(LunarDate, ConstructorLeavesTheObjectUnconverted) {
    LunarDate day(2010, 2, 14);
    EXPECT_EQ(day.solar.year, 2010);
    EXPECT_EQ(day.solar.month, 2);
    EXPECT_EQ(day.solar.day, 14);
    EXPECT_EQ(day.solar.weekday, 7);
    EXPECT_EQ(day.BaseDate.year, 1900);
    EXPECT_EQ(day.BaseDate.month, 1);
    EXPECT_EQ(day.BaseDate.day, 31);
    EXPECT_EQ(day.lunarYear, 2010);
    EXPECT_EQ(day.lunarMonth, -1);
    EXPECT_EQ(day.lunarDay, -1);
    EXPECT_FALSE(day.IsConverted());
}

TEST(LunarDate, ConversionCases) {
    const struct {
        int32_t y, m, d;
        int32_t lunarYear, lunarMonth, lunarDay, monthSlot;
        bool leap;
        const char16_t* monthName;
        const char16_t* dayName;
    } kCases[] = {
        {1900, 1, 31, 1900, 1, 1, 1, false, u"正月", u"初一"},   // first convertible day
        {1900, 2, 1, 1900, 1, 2, 1, false, u"正月", u"初二"},
        {2000, 2, 5, 2000, 1, 1, 1, false, u"正月", u"初一"},
        {2000, 2, 4, 1999, 12, 29, 12, false, u"腊月", u"廿九"},
        {2010, 2, 14, 2010, 1, 1, 1, false, u"正月", u"初一"},
        {2010, 2, 13, 2009, 12, 30, 13, false, u"腊月", u"三十"},  // 2009 has a leap 5th month
        {2020, 1, 25, 2020, 1, 1, 1, false, u"正月", u"初一"},
        {2024, 2, 10, 2024, 1, 1, 1, false, u"正月", u"初一"},
        // Leap 4th month of 2020.
        {2020, 5, 22, 2020, 4, 30, 4, false, u"四月", u"三十"},
        {2020, 5, 23, 2020, 4, 1, 5, true, u"四月", u"初一"},
        {2020, 6, 20, 2020, 4, 29, 5, true, u"四月", u"廿九"},
        {2020, 6, 21, 2020, 5, 1, 6, false, u"五月", u"初一"},
        // Leap 2nd month of 2023.
        {2023, 3, 22, 2023, 2, 1, 3, true, u"二月", u"初一"},
        {2023, 4, 20, 2023, 3, 1, 4, false, u"三月", u"初一"},
        {2049, 12, 31, 2049, 12, 7, 12, false, u"腊月", u"初七"},
        {2050, 1, 22, 2049, 12, 29, 12, false, u"腊月", u"廿九"},  // the old table's last day
        {2050, 1, 23, 2050, 1, 1, 1, false, u"正月", u"初一"},
        {2101, 1, 28, 2100, 12, 29, 12, false, u"腊月", u"廿九"},  // last convertible day
        // New moons within a minute of midnight, decided by the computation.
        {2057, 9, 28, 2057, 8, 30, 8, false, u"八月", u"三十"},
        {2057, 9, 29, 2057, 9, 1, 9, false, u"九月", u"初一"},   // 00:00:36
        {2089, 9, 4, 2089, 8, 1, 8, false, u"八月", u"初一"},    // 23:59:06
        {2097, 8, 7, 2097, 6, 30, 6, false, u"六月", u"三十"},
        {2097, 8, 8, 2097, 7, 1, 7, false, u"七月", u"初一"},    // 00:01:26
        // 1914-1920: months of the official calendar reckoned in Beijing
        // local mean time, a day before the UTC+8 new moon.
        {1914, 11, 17, 1914, 10, 1, 11, false, u"十月", u"初一"},  // after a leap 5th month
        {1920, 11, 10, 1920, 10, 1, 10, false, u"十月", u"初一"},
        // Days 20 and 21.
        {2010, 3, 5, 2010, 1, 20, 1, false, u"正月", u"二十"},
        {2010, 3, 6, 2010, 1, 21, 1, false, u"正月", u"廿一"},
        // Corrected table words: the official calendar's dates.
        {1933, 7, 22, 1933, 5, 30, 6, true, u"五月", u"三十"},
        {1933, 7, 23, 1933, 6, 1, 7, false, u"六月", u"初一"},
        {1933, 8, 21, 1933, 7, 1, 8, false, u"七月", u"初一"},
        {1954, 11, 25, 1954, 11, 1, 11, false, u"十一月", u"初一"},
        {1956, 12, 2, 1956, 11, 1, 11, false, u"十一月", u"初一"},
        {1978, 9, 2, 1978, 7, 30, 7, false, u"七月", u"三十"},
        {1996, 7, 15, 1996, 5, 30, 5, false, u"五月", u"三十"},
        {1996, 9, 12, 1996, 7, 30, 7, false, u"七月", u"三十"},
        {2033, 8, 25, 2033, 8, 1, 8, false, u"八月", u"初一"},
        {2033, 9, 8, 2033, 8, 15, 8, false, u"八月", u"十五"},     // 中秋 falls on its day
        {2033, 12, 22, 2033, 11, 1, 12, true, u"十一月", u"初一"},  // 闰十一月
        {2034, 1, 19, 2033, 11, 29, 12, true, u"十一月", u"廿九"},
        {2034, 1, 20, 2033, 12, 1, 13, false, u"腊月", u"初一"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        LunarDate day = Convert(c.y, c.m, c.d);
        ASSERT_TRUE(day.IsConverted());
        EXPECT_EQ(day.lunarYear, c.lunarYear);
        EXPECT_EQ(day.lunarMonth, c.lunarMonth);
        EXPECT_EQ(day.lunarDay, c.lunarDay);
        EXPECT_EQ(day.monthSlot, c.monthSlot);
        EXPECT_EQ(day.IsLeapMonth(), c.leap);
        EXPECT_EQ(S(day.MonthName()), c.monthName);
        EXPECT_EQ(S(day.DayName()), c.dayName);
    }
}

TEST(LunarDate, LoadMonthLengths) {
    LunarDate day = Convert(2020, 5, 23);
    day.LoadMonthLengths();
    const uint8_t y2020[13] = {29, 30, 30, 30, 29, 30, 29, 29, 30, 29, 30, 29, 30};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(day.monthDays[i], y2020[i]) << i;

    day = Convert(2010, 5, 1);  // no leap month: 13th byte 0
    day.LoadMonthLengths();
    EXPECT_EQ(day.monthDays[12], 0);

    // Outside the table: all zero, nothing read.
    LunarDate outside(calendar::kLastYear + 10, 1, 1);
    outside.ToLunar();
    outside.LoadMonthLengths();
    for (int i = 0; i < 13; ++i) EXPECT_EQ(outside.monthDays[i], 0) << i;
}

TEST(LunarDate, MonthLengthsOfWordPlacesTheLeapMonth) {
    const struct {
        uint32_t word;
        uint8_t days[13];
    } kCases[] = {
        // 2020: 29-day leap month after month 4.
        {0x07954, {29, 30, 30, 30, 29, 30, 29, 29, 30, 29, 30, 29, 30}},
        // Leap month 12 (in no year of the table): nothing moves, the leap
        // month's length goes into the 13th slot.
        {0x1800C, {30, 29, 29, 29, 29, 29, 29, 29, 29, 29, 29, 29, 30}},
        // Leap month 1 of 30 days.
        {0x18001, {30, 30, 29, 29, 29, 29, 29, 29, 29, 29, 29, 29, 29}},
        // No leap month.
        {0x0FFF0, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        uint8_t days[13];
        calendar::MonthLengthsOfWord(c.word, days);
        for (int i = 0; i < 13; ++i) EXPECT_EQ(days[i], c.days[i]) << i;
    }
}

TEST(LunarDate, GanZhiAndZodiacCases) {
    const struct {
        int32_t y, m, d;
        const char16_t* year;
        uint8_t yearStem, yearBranch;
        const char16_t* zodiac;
        const char16_t* month;
        const char16_t* day;
        uint8_t dayStem, dayBranch;
    } kCases[] = {
        {1900, 1, 31, u"庚子", 6, 0, u"鼠", u"戊寅", u"甲辰", 0, 4},  // k = 40
        {1900, 2, 20, u"庚子", 6, 0, u"鼠", u"戊寅", u"甲子", 0, 0},  // day cycle epoch
        {2010, 2, 13, u"己丑", 5, 1, u"牛", u"丁丑", u"甲午", 0, 6},  // still lunar 2009
        {2010, 2, 14, u"庚寅", 6, 2, u"虎", u"戊寅", u"乙未", 1, 7},  // k = 31
        {2010, 12, 6, u"庚寅", 6, 2, u"虎", u"戊子", u"庚寅", 6, 2},  // month 11
        {2024, 2, 10, u"甲辰", 0, 4, u"龙", u"丙寅", u"甲辰", 0, 4},  // 甲 year: month 1 is 丙寅
        {2018, 2, 16, u"戊戌", 4, 10, u"狗", u"甲寅", u"己卯", 5, 3}, // 戊 year: month 1 is 甲寅
        {2020, 5, 22, u"庚子", 6, 0, u"鼠", u"辛巳", u"乙丑", 1, 1},
        {2020, 5, 23, u"庚子", 6, 0, u"鼠", u"辛巳", u"丙寅", 2, 2},  // leap month keeps month 4's
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        LunarDate day = Convert(c.y, c.m, c.d);
        uint8_t stem = 99, branch = 99, zb = 99, ds = 99, db = 99;
        EXPECT_EQ(S(day.YearGanZhi(&stem, &branch)), c.year);
        EXPECT_EQ(stem, c.yearStem);
        EXPECT_EQ(branch, c.yearBranch);
        EXPECT_EQ(S(day.YearGanZhi()), c.year);  // outputs optional
        EXPECT_EQ(S(day.Zodiac(&zb)), c.zodiac);
        EXPECT_EQ(zb, c.yearBranch);
        EXPECT_EQ(S(day.MonthGanZhi()), c.month);
        EXPECT_EQ(S(day.DayGanZhi(&ds, &db)), c.day);
        EXPECT_EQ(ds, c.dayStem);
        EXPECT_EQ(db, c.dayBranch);
    }
}

TEST(LunarDate, MonthGanZhiFollowsTheYearStemTable) {
    // Month 1 of each year stem, and the branch of months 11 and 12.
    const char16_t* firstMonth[10] = {u"丙寅", u"戊寅", u"庚寅", u"壬寅", u"甲寅",
                                      u"丙寅", u"戊寅", u"庚寅", u"壬寅", u"甲寅"};
    for (int32_t year = 2020; year < 2030; ++year) {
        SCOPED_TRACE(year);
        LunarDate day(year, 1, 1);
        day.ToLunar();
        day.lunarYear = year;  // probe the formula directly for months 1, 11, 12
        uint8_t stem = 0;
        day.YearGanZhi(&stem);
        day.lunarMonth = 1;
        EXPECT_EQ(S(day.MonthGanZhi()), firstMonth[stem]);
        day.lunarMonth = 11;
        EXPECT_EQ(S(day.MonthGanZhi()).substr(1), u"子");
        day.lunarMonth = 12;
        EXPECT_EQ(S(day.MonthGanZhi()).substr(1), u"丑");
    }
}

TEST(LunarDate, SolarTermCases) {
    const struct {
        int32_t y, m;
        uint32_t firstDay;
        const char16_t* firstName;
        uint32_t secondDay;
        const char16_t* secondName;
    } kCases[] = {
        {2010, 2, 4, u"立春", 19, u"雨水"},
        {1900, 1, 6, u"小寒", 20, u"大寒"},
        {1900, 2, 4, u"立春", 19, u"雨水"},  // 雨水 1900: the 19th (about 10:00)
        {2050, 2, 3, u"立春", 18, u"雨水"},
        {2050, 9, 7, u"白露", 23, u"秋分"},  // 白露 2050: the 7th (about 18:00)
        {2000, 12, 7, u"大雪", 21, u"冬至"},
        {1951, 12, 8, u"大雪", 23, u"冬至"},  // 冬至 1951 about 1 s after midnight
        {1979, 1, 6, u"小寒", 20, u"大寒"},   // 大寒 1979 about 5 s before midnight
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m);
        LunarDate day = Convert(c.y, c.m, 15);
        const SolarTermPair* p = day.SolarTerms();
        ASSERT_EQ(p, &day.solarTerms);
        EXPECT_EQ(p->firstDay, c.firstDay);
        EXPECT_EQ(std::u16string(p->firstName), c.firstName);
        EXPECT_EQ(p->secondDay, c.secondDay);
        EXPECT_EQ(std::u16string(p->secondName), c.secondName);
    }
}

TEST(LunarDate, SolarTermTellingRows) {
    const struct {
        int32_t year;
        uint8_t bytes[12];
    } kRows[] = {
        // 1900-02 is B4 (雨水 on the 19th), where the long-circulating row had B3.
        {1900, {0x95, 0xB4, 0x96, 0xA5, 0x96, 0x97, 0x88, 0x78, 0x78, 0x69, 0x78, 0x87}},
        {2000, {0x96, 0xB4, 0xA5, 0xB5, 0xA6, 0xA6, 0x87, 0x88, 0x88, 0x78, 0x87, 0x86}},
        {2010, {0xA5, 0xB4, 0x96, 0xA5, 0xA6, 0x96, 0x88, 0x88, 0x78, 0x78, 0x87, 0x87}},
        // 2050-09 is 88 (白露 on the 7th), where it had 78.
        {2050, {0xA5, 0xC3, 0xA5, 0xB5, 0xA6, 0xA6, 0x87, 0x88, 0x88, 0x78, 0x87, 0x87}},
    };
    for (const auto& r : kRows) {
        for (int m = 0; m < 12; ++m) {
            EXPECT_EQ(SolarTermTable[(r.year - 1900) * 12 + m], r.bytes[m]) << r.year << "-" << m + 1;
        }
    }
    // Every byte of the table lies in the ranges the encoding promises.
    for (int i = 0; i < calendar::kTermYearCount * 12; ++i) {
        const int h = SolarTermTable[i] >> 4, l = SolarTermTable[i] & 0xF;
        EXPECT_TRUE(h >= 6 && h <= 12 && l >= 3 && l <= 9) << 1900 + i / 12 << "-" << i % 12 + 1;
    }
}

TEST(LunarDate, SolarTermsDependOnlyOnTheGregorianMonth) {
    LunarDate a = Convert(2010, 2, 1), b = Convert(2010, 2, 28);
    const SolarTermPair pa = *a.SolarTerms(), pb = *b.SolarTerms();
    EXPECT_EQ(pa.firstDay, pb.firstDay);
    EXPECT_EQ(pa.secondDay, pb.secondDay);
    EXPECT_EQ(pa.firstName, pb.firstName);
    EXPECT_EQ(pa.secondName, pb.secondName);
    // Also before the lunar range, in 1900.
    LunarDate early(1900, 1, 1);
    early.ToLunar();
    EXPECT_EQ(early.SolarTerms()->firstDay, 6u);
    EXPECT_EQ(std::u16string(early.SolarTerms()->secondName), u"大寒");
}

TEST(LunarDate, OutsideTheTableIsNotConverted) {
    const struct {
        int32_t y, m, d;
        bool termsKnown;  // Gregorian year 1900..2101 with a real month
    } kCases[] = {
        {1900, 1, 30, true},   // the day before the first
        {1900, 1, 1, true},
        {1899, 12, 31, false},
        {2101, 1, 29, true},   // the day after the last
        {2101, 12, 31, true},
        {2102, 1, 1, false},
        {1, 1, 1, false},
        {9999, 12, 31, false},
        {0, 1, 1, false},
        {-5, 3, 1, false},
        {INT_MAX, 12, 31, false},
        {INT_MIN, 1, 1, false},
        // Not real dates, inside the years of the table.
        {2010, 2, 30, true},
        {2010, 13, 1, false},
        {2010, 0, 1, false},
        {2010, 1, 0, true},
        {2010, -1, -1, false},
        {2010, 5, 32, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        LunarDate day(c.y, c.m, c.d);
        day.ToLunar();
        EXPECT_FALSE(day.IsConverted());
        EXPECT_EQ(day.lunarMonth, -1);
        EXPECT_EQ(day.lunarDay, -1);
        EXPECT_FALSE(day.IsLeapMonth());
        EXPECT_TRUE(day.MonthName().IsEmpty());
        EXPECT_TRUE(day.DayName().IsEmpty());
        uint8_t a = 77, b = 77;
        EXPECT_TRUE(day.YearGanZhi(&a, &b).IsEmpty());
        EXPECT_TRUE(day.Zodiac(&b).IsEmpty());
        EXPECT_TRUE(day.MonthGanZhi().IsEmpty());
        EXPECT_TRUE(day.DayGanZhi(&a, &b).IsEmpty());
        EXPECT_EQ(a, 77);  // index outputs untouched
        EXPECT_EQ(b, 77);
        const SolarTermPair* p = day.SolarTerms();
        ASSERT_NE(p->firstName, nullptr);
        ASSERT_NE(p->secondName, nullptr);
        EXPECT_EQ(p->firstDay != 0, c.termsKnown);
        EXPECT_EQ(p->secondDay != 0, c.termsKnown);
        if (!c.termsKnown) {
            EXPECT_EQ(std::u16string(p->firstName), u"");
            EXPECT_EQ(std::u16string(p->secondName), u"");
        }
    }
}

// Every day of the range: the lunar calendar advances consistently and agrees
// with the month lengths of its table words.
TEST(LunarDate, EveryDayOfTheRangeIsConsistent) {
    calendar::SystemTime t{1900, 1, 0, 31};
    LunarDate prev = Convert(1900, 1, 31);
    int32_t monthLength = 1;  // days seen in the current lunar month
    int32_t days = 1;
    while (true) {
        StepDay(&t, false);
        LunarDate day = Convert(t.year, t.month, t.day);
        if (!day.IsConverted()) break;
        ++days;
        SCOPED_TRACE(testing::Message() << t.year << "-" << t.month << "-" << t.day);

        // Weekday cycles.
        ASSERT_EQ(day.solar.weekday, prev.solar.weekday % 7 + 1);
        // Day Gan-Zhi advances by one.
        uint8_t ps = 0, pb = 0, s = 0, b = 0;
        prev.DayGanZhi(&ps, &pb);
        day.DayGanZhi(&s, &b);
        ASSERT_EQ(s, (ps + 1) % 10);
        ASSERT_EQ(b, (pb + 1) % 12);

        prev.LoadMonthLengths();
        const int32_t prevLength = prev.monthDays[prev.monthSlot - 1];
        if (day.lunarDay == prev.lunarDay + 1) {
            ASSERT_EQ(day.lunarYear, prev.lunarYear);
            ASSERT_EQ(day.monthSlot, prev.monthSlot);
            ASSERT_EQ(day.lunarMonth, prev.lunarMonth);
            ++monthLength;
        } else {
            // A new month starts on day 1 after the previous month's last day.
            ASSERT_EQ(day.lunarDay, 1);
            ASSERT_EQ(prev.lunarDay, prevLength);
            ASSERT_EQ(monthLength, prevLength);
            if (day.lunarYear == prev.lunarYear) {
                ASSERT_EQ(day.monthSlot, prev.monthSlot + 1);
            } else {
                ASSERT_EQ(day.lunarYear, prev.lunarYear + 1);
                ASSERT_EQ(day.monthSlot, 1);
                ASSERT_EQ(prev.monthSlot, prev.monthDays[12] ? 13 : 12);
            }
            monthLength = 1;
        }
        // Slot, month number and leap flag fit together.
        const int32_t leap = LunarYearTable[day.lunarYear - 1900] & 0xF;
        ASSERT_EQ(day.IsLeapMonth(), leap != 0 && day.monthSlot == leap + 1);
        ASSERT_EQ(day.monthSlot, day.lunarMonth + ((leap != 0 && day.monthSlot > leap) ? 1 : 0));
        ASSERT_GE(day.lunarMonth, 1);
        ASSERT_LE(day.lunarMonth, 12);
        ASSERT_FALSE(day.MonthName().IsEmpty());
        ASSERT_FALSE(day.DayName().IsEmpty());
        // Year Gan-Zhi changes exactly at the lunar New Year.
        uint8_t ys = 0, pys = 0;
        day.YearGanZhi(&ys);
        prev.YearGanZhi(&pys);
        ASSERT_EQ(ys, day.lunarYear == prev.lunarYear ? pys : (pys + 1) % 10);
        // The terms lie in their month.
        const SolarTermPair* p = day.SolarTerms();
        ASSERT_GE(p->firstDay, 3u);
        ASSERT_LE(p->secondDay, 24u);
        ASSERT_LT(p->firstDay + 10, p->secondDay);

        prev = day;
    }
    EXPECT_EQ(days, 73412);
    EXPECT_EQ(t.year, 2101);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 29);
}

}  // namespace
