// The widget's day computation and day menus over a small fixture list.
#include <gtest/gtest.h>

#include "tests/widget/WidgetFixture.h"
#include "widget/model/DayModel.h"

using namespace widget::day;
using widgettest::U8;

namespace {

class DayModelTest : public ::testing::Test {
protected:
    void SetUp() override { widgettest::InstallList(root, widgettest::kFixtureList); }
    void TearDown() override { widget::DestroyWidgetFestivalStore(); }

    // The widget's store as the day's LunarDate leaves it.
    static FestivalStore* Store() {
        widget::EnsureWidgetFestivalStore();
        return widget::WidgetFestivalStore();
    }
    static DayView Day(int y, int m, int d, const DayStyle& style = DayStyle{}) {
        return ComputeDay(Store(), y, m, d, style);
    }

    widgettest::TempRoot root;
};

TEST_F(DayModelTest, LinesOfLunarNewYearAndItsEve) {
    const struct {
        int y, m, d;
        const char* yearMonth;
        const char* day;
        const char* weekdayCN;
        const char* weekdayEn;
        const char* lunarYear;
        const char* lunarMonthDay;
        int zodiac;  // picture number - 1
    } kCases[] = {
        {2010, 2, 13, "2010年2月", "13", "星期六", "SATURDAY", "己丑(牛)年", "腊月三十", 1},
        {2010, 2, 14, "2010年2月", "14", "星期日", "SUNDAY", "庚寅(虎)年", "正月初一", 2},
        {2009, 12, 31, "2009年12月", "31", "星期四", "THURSDAY", "己丑(牛)年", "十一月十六", 1},
        {2020, 6, 6, "2020年6月", "6", "星期六", "SATURDAY", "庚子(鼠)年", "闰四月十五", 0},  // leap 4th month
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        const DayView v = Day(c.y, c.m, c.d);
        EXPECT_TRUE(v.lunarKnown);
        EXPECT_EQ(U8(v.text[kYearMonth]), c.yearMonth);
        EXPECT_EQ(U8(v.text[kDay]), c.day);
        EXPECT_EQ(U8(v.text[kWeekdayCN]), c.weekdayCN);
        EXPECT_EQ(U8(v.text[kWeekdayEn]), c.weekdayEn);
        EXPECT_EQ(U8(v.text[kLunarYear]), c.lunarYear);
        EXPECT_EQ(U8(v.text[kLunarMonthDay]), c.lunarMonthDay);
        EXPECT_EQ(v.zodiacIndex, c.zodiac);
    }
    // Gan-Zhi of month and day, one blank between them.
    EXPECT_EQ(U8(Day(2010, 2, 14).text[kGanzhiMonthDay]), "戊寅月 乙未日");
}

TEST_F(DayModelTest, WeekendColourFollowsTheLayout) {
    DayStyle style;
    style.weekdayColor = 111;
    style.weekendColor = 222;
    EXPECT_EQ(Day(2010, 2, 12, style).dayColor, 111u);  // Friday
    EXPECT_EQ(Day(2010, 2, 13, style).dayColor, 222u);  // Saturday
    EXPECT_EQ(Day(2010, 2, 14, style).dayColor, 222u);  // Sunday
    EXPECT_EQ(Day(2010, 2, 15, style).dayColor, 111u);  // Monday
}

TEST_F(DayModelTest, SolarTermLineBeforeOnAndAfterTheTerms) {
    // February 2010: 立春 on the 4th, 雨水 on the 19th.
    const struct {
        int d;
        const char* text;
    } kCases[] = {
        {1, "立春(4)"}, {3, "立春(4)"}, {4, "立春"}, {5, "雨水(19)"},
        {18, "雨水(19)"}, {19, "雨水"}, {20, "雨水(19)"}, {28, "雨水(19)"},  // after the second term too
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(U8(Day(2010, 2, c.d).text[kJieqi]), c.text);
    }
}

TEST_F(DayModelTest, FestivalLinesAreSwappedByName) {
    // The LunarHoliday line carries the Gregorian names and the SolarHoliday
    // line the lunar ones; the user's list replaces the fixed tables.
    const DayView v = Day(2010, 2, 14);
    EXPECT_EQ(U8(v.text[kLunarHoliday]), " 自定情人");
    EXPECT_EQ(U8(v.text[kSolarHoliday]), " 自定春节");
    const DayView plain = Day(2010, 2, 15);
    EXPECT_EQ(U8(plain.text[kLunarHoliday]), "");
    EXPECT_EQ(U8(plain.text[kSolarHoliday]), "");

    widgettest::RemoveList(root);
    const DayView fixed = Day(2010, 2, 14);
    EXPECT_EQ(U8(fixed.text[kLunarHoliday]), " 情人节");
    EXPECT_EQ(U8(fixed.text[kSolarHoliday]), " 春节");
    EXPECT_EQ(U8(Day(2010, 9, 22).text[kSolarHoliday]), " 中秋");  // lunar 8-15
}

TEST_F(DayModelTest, IconCountsAndTheirDateRules) {
    const DayView v = Day(2010, 2, 14);
    EXPECT_EQ(v.iconCount[kLunarBirthdayIcon], 3);   // A, B and D (no detail); C is not yet born
    EXPECT_EQ(v.iconCount[kSolarBirthdayIcon], 1);
    EXPECT_EQ(v.iconCount[kWeeklyReminderIcon], 1);  // Sunday
    EXPECT_EQ(v.iconCount[kMonthlyReminderIcon], 1); // the 14th
    EXPECT_EQ(v.iconCount[kCountDownIcon], 2);       // today and next week, not yesterday
    EXPECT_EQ(v.iconCount[kCountUpIcon], 1);         // started in January, not March

    const DayView monday = Day(2010, 2, 15);
    EXPECT_EQ(monday.iconCount[kLunarBirthdayIcon], 0);
    EXPECT_EQ(monday.iconCount[kWeeklyReminderIcon], 1);
    EXPECT_EQ(monday.iconCount[kMonthlyReminderIcon], 0);
    EXPECT_EQ(monday.iconCount[kCountDownIcon], 1);

    // No lunar festival or birthday in a leap month; the regular month matches.
    EXPECT_EQ(Day(2020, 6, 6).iconCount[kLunarBirthdayIcon], 0);
    EXPECT_EQ(Day(2020, 5, 7).iconCount[kLunarBirthdayIcon], 1);

    // An icon the layout leaves out is not counted.
    DayStyle style;
    style.iconShown[kCountDownIcon] = false;
    EXPECT_EQ(Day(2010, 2, 14, style).iconCount[kCountDownIcon], 0);
    EXPECT_EQ(Day(2010, 2, 14, style).iconCount[kCountUpIcon], 1);

    // Without a list every count is 0.
    widgettest::RemoveList(root);
    const DayView empty = Day(2010, 2, 14);
    for (int k = 0; k < kIconCount; ++k) EXPECT_EQ(empty.iconCount[k], 0) << k;
}

TEST_F(DayModelTest, OutsideTheEngineRangeKeepsGregorianLines) {
    const struct {
        int y, m, d;
        const char* yearMonth;
        const char* weekdayEn;
        const char* jieqi;
    } kCases[] = {
        {1900, 1, 30, "1900年1月", "TUESDAY", "大寒(20)"},  // one day before the table starts
        {1899, 12, 31, "1899年12月", "SUNDAY", ""},
        {2101, 1, 29, "2101年1月", "SATURDAY", "大寒(20)"},  // one day after the table ends
        {2102, 6, 1, "2102年6月", "THURSDAY", ""},
        {1, 1, 1, "0001年1月", "SATURDAY", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.yearMonth);
        const DayView v = Day(c.y, c.m, c.d);
        EXPECT_FALSE(v.lunarKnown);
        EXPECT_EQ(U8(v.text[kYearMonth]), c.yearMonth);
        EXPECT_EQ(U8(v.text[kWeekdayEn]), c.weekdayEn);
        EXPECT_EQ(U8(v.text[kJieqi]), c.jieqi);
        EXPECT_EQ(U8(v.text[kLunarYear]), "超出农历范围");
        EXPECT_EQ(v.text[kLunarMonthDay], u"");
        EXPECT_EQ(v.text[kGanzhiMonthDay], u"");
        EXPECT_EQ(v.text[kSolarHoliday], u"");
        EXPECT_EQ(v.zodiacIndex, -1);
        EXPECT_EQ(v.iconCount[kLunarBirthdayIcon], 0);
    }
    EXPECT_TRUE(Day(1900, 1, 31).lunarKnown);
    EXPECT_TRUE(Day(2050, 1, 23).lunarKnown);
    EXPECT_TRUE(Day(2101, 1, 28).lunarKnown);
    // The Gregorian festival line still works out of range.
    widgettest::RemoveList(root);
    EXPECT_EQ(U8(Day(2102, 1, 1).text[kLunarHoliday]), " 元旦");
}

std::vector<std::string> Items(const DayMenu& menu) {
    std::vector<std::string> out;
    for (const auto& i : menu.items) out.push_back(std::to_string(i.id) + " " + U8(i.text));
    return out;
}

TEST_F(DayModelTest, DayMenusListEntriesWithAgesAndDays) {
    using Lines = std::vector<std::string>;
    const struct {
        int kind;
        int y, m, d;
        const char* title;
        Lines items;
    } kCases[] = {
        // A later-born entry leaves a gap in the identifiers; one without
        // detail lists its name.
        {kLunarBirthdayIcon, 2010, 2, 14, "农历生日", {"16 31岁生日", "17 B的21岁", "19 D"}},
        // Only %d and %% convert; other sequences stay literal.
        {kSolarBirthdayIcon, 2010, 2, 14, "公历生日", {"16 31岁啦 %s %x 100%"}},
        {kWeeklyReminderIcon, 2010, 2, 14, "提醒", {"16 周日打球"}},
        {kWeeklyReminderIcon, 2010, 2, 15, "提醒", {"16 周一开会"}},
        {kMonthlyReminderIcon, 2010, 2, 14, "提醒", {"16 月中%d对账"}},  // reminders are not formats
        {kCountDownIcon, 2010, 2, 14, "倒计时", {"17 今天0", "18 还有7天"}},
        {kCountUpIcon, 2010, 2, 14, "顺计时", {"16 已过44天"}},
        {kCountUpIcon, 2010, 3, 1, "顺计时", {"16 已过59天", "17 未开始0"}},
        {kLunarBirthdayIcon, 2020, 6, 6, "农历生日", {}},  // leap month
        {kLunarBirthdayIcon, 2100, 1, 1, "农历生日", {}},  // outside the engine
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.y << "-" << c.m << "-" << c.d);
        DayMenu menu;
        ASSERT_TRUE(BuildDayMenu(Store(), c.kind, c.y, c.m, c.d, festivals::DayRules{}, &menu));
        EXPECT_EQ(U8(menu.title), c.title);
        EXPECT_EQ(Items(menu), c.items);
    }
    DayMenu menu;
    EXPECT_FALSE(BuildDayMenu(Store(), 6, 2010, 2, 14, festivals::DayRules{}, &menu));
    EXPECT_FALSE(BuildDayMenu(Store(), -1, 2010, 2, 14, festivals::DayRules{}, &menu));
    EXPECT_TRUE(menu.items.empty());
}

TEST_F(DayModelTest, MenuTextIsBoundedAndNeverReadsMissingArguments) {
    // A detail of 300 units with many conversions: the item keeps 199 units
    // and every conversion past the first stays literal.
    std::string detail;
    for (int i = 0; i < 100; ++i) detail += "%d%s";
    detail += std::string(100, 'x');
    widgettest::InstallList(root, "[SolarRemind]\n20100221|倒计|" + detail + "\n");
    DayMenu menu;
    ASSERT_TRUE(BuildDayMenu(Store(), kCountDownIcon, 2010, 2, 14, festivals::DayRules{}, &menu));
    ASSERT_EQ(menu.items.size(), 1u);
    const std::u16string& t = menu.items[0].text;
    EXPECT_EQ(t.size(), 199u);
    EXPECT_EQ(U8(t.substr(0, 8)), "7%s%d%s%");
}

// The lunar month-and-day line names a leap month with 闰 on every day of it.
TEST_F(DayModelTest, LeapMonthIsNamed) {
    const struct {
        int y, m, d;
        const char* text;
    } kCases[] = {
        {2020, 4, 23, "四月初一"},    // the regular fourth month
        {2020, 5, 22, "四月三十"},
        {2020, 5, 23, "闰四月初一"},  // first day of the leap fourth month
        {2020, 6, 20, "闰四月廿九"},  // its last day
        {2020, 6, 21, "五月初一"},
        {2023, 3, 21, "二月三十"},
        {2023, 3, 22, "闰二月初一"},  // a leap second month
        {2023, 4, 19, "闰二月廿九"},
        {2023, 4, 20, "三月初一"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(U8(Day(c.y, c.m, c.d).text[kLunarMonthDay]), c.text);
    }
}

// The lines and the menus of icon `kind` under `rules`, with the list `list`.
struct Shown {
    int count;
    std::vector<std::string> items;  // menu texts without identifiers
};
Shown ShownOn(int kind, int y, int m, int d, const festivals::DayRules& rules = festivals::DayRules{}) {
    DayStyle style;
    style.rules = rules;
    widget::EnsureWidgetFestivalStore();
    FestivalStore* store = widget::WidgetFestivalStore();
    Shown s;
    s.count = ComputeDay(store, y, m, d, style).iconCount[kind];
    DayMenu menu;
    EXPECT_TRUE(BuildDayMenu(store, kind, y, m, d, rules, &menu));
    for (const auto& i : menu.items) {
        s.items.push_back(U8(i.text));
        EXPECT_NE(i.record, nullptr);
    }
    // Every counted record is listed and nothing else.
    EXPECT_EQ(static_cast<size_t>(s.count), s.items.size());
    return s;
}

// A birthday stored without a year has no age: its entry is the name with
// 生日 where the detail would show a number, the detail when it has none,
// the name when the detail is empty.
TEST_F(DayModelTest, BirthdaysWithoutAYearShowNoAge) {
    widgettest::InstallList(root,
                            "[LunarBirth]\n"
                            "00000101|阿明|%d岁生日\n"
                            "00000101|阿红|生日快乐\n"
                            "19800101|阿强|%d岁生日\n"
                            "[SolarBirth]\n"
                            "00000214|小李|今年%d岁 100%%\n"
                            "00000214|小王|\n");
    using Lines = std::vector<std::string>;
    const struct {
        int kind;
        Lines items;
    } kCases[] = {
        {kLunarBirthdayIcon, {"阿明生日", "生日快乐", "31岁生日"}},
        {kSolarBirthdayIcon, {"小李生日", "小王"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        for (const festivals::DayRules::AgeStyle age :
             {festivals::DayRules::kNominalAge, festivals::DayRules::kCompletedYears}) {
            festivals::DayRules rules;
            rules.age = age;
            const Shown s = ShownOn(c.kind, 2010, 2, 14, rules);
            if (age == festivals::DayRules::kNominalAge) {
                EXPECT_EQ(s.items, c.items);
            } else {
                EXPECT_EQ(s.items.size(), c.items.size());
            }
        }
    }
}

// A count-down or count-up on a date that does not exist is neither counted
// nor listed (its day count would be meaningless).
TEST_F(DayModelTest, ImpossibleCountDatesAreLeftOut) {
    widgettest::InstallList(root,
                            "[SolarRemind]\n"
                            "00000221|倒计|零年%d\n"
                            "20101321|倒计|十三月%d\n"
                            "20100230|倒计|二月三十%d\n"
                            "20100021|倒计|零月%d\n"
                            "20100221|倒计|还有%d天\n"
                            "00000101|顺计|零年%d\n"
                            "20090229|顺计|非闰年%d\n"
                            "20100132|顺计|一月三十二%d\n"
                            "20100101|顺计|已过%d天\n");
    const struct {
        int kind;
        std::vector<std::string> items;
    } kCases[] = {
        {kCountDownIcon, {"还有7天"}},
        {kCountUpIcon, {"已过44天"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        const Shown s = ShownOn(c.kind, 2010, 2, 14);
        EXPECT_EQ(s.count, 1);
        EXPECT_EQ(s.items, c.items);
    }
}

// The badge counts exactly what the menu lists: the not-yet-born are
// neither (for a lunar birthday the lunar year decides), an empty detail
// lists the name.
TEST_F(DayModelTest, BadgesAgreeWithMenus) {
    widgettest::InstallList(root,
                            "[LunarBirth]\n"
                            "20111220|腊月生|%d岁\n"    // lunar 2011-12-20 = 2012-01-13
                            "19801220|空白|\n"
                            "[SolarBirth]\n"
                            "20110214|明年生|%d岁\n"
                            "20100214|今天生|%d岁\n"
                            "19800214|没写|\n");
    const struct {
        const char* why;
        int kind;
        int y, m, d;
        std::vector<std::string> items;
    } kCases[] = {
        // 2011-01-23 is lunar 2010-12-20: a Gregorian year 2011, but the
        // lunar birthday of 2011-12-20 lies a lunar year ahead.
        {"lunar, born the next lunar year", kLunarBirthdayIcon, 2011, 1, 23, {"空白"}},
        {"lunar, the day of birth", kLunarBirthdayIcon, 2012, 1, 13, {"2岁", "空白"}},
        {"Gregorian, one born next year", kSolarBirthdayIcon, 2010, 2, 14, {"1岁", "没写"}},
        {"Gregorian, a year on", kSolarBirthdayIcon, 2011, 2, 14, {"1岁", "2岁", "没写"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        const Shown s = ShownOn(c.kind, c.y, c.m, c.d);
        EXPECT_EQ(s.items, c.items);
    }
}

// [Rules]: an entry on a day the month lacks falls on the month's last day
// with MissingDay 1 and only on its own day with 0; ages by year difference
// plus one (Age 0) or by completed years (Age 1).
TEST_F(DayModelTest, RulesForMissingDaysAndAges) {
    widgettest::InstallList(root,
                            "[LunarBirth]\n"
                            "19800230|二月三十|%d岁\n"
                            "19801220|腊月二十|%d岁\n"
                            "[SolarBirth]\n"
                            "20000229|闰日|%d岁生日\n"
                            "[SolarRemind]\n"
                            "31|每月|月底结账\n"
                            "30|每月|三十号\n");
    festivals::DayRules onlyThatDay, lastDay, completed, both;
    lastDay.missingDay = festivals::DayRules::kLastDayOfMonth;
    completed.age = festivals::DayRules::kCompletedYears;
    both.missingDay = festivals::DayRules::kLastDayOfMonth;
    both.age = festivals::DayRules::kCompletedYears;
    const struct {
        const char* why;
        int kind;
        int y, m, d;
        festivals::DayRules rules;
        std::vector<std::string> items;
    } kCases[] = {
        // Lunar 2-30: 2010's second month has 29 days (2-29 = 2010-04-13);
        // 2014's has 30 (2-29 = 2014-03-29, 2-30 = 2014-03-30).
        {"lunar 2-29 of a 29-day month, default", kLunarBirthdayIcon, 2010, 4, 13, onlyThatDay, {}},
        {"lunar 2-29 of a 29-day month, last day", kLunarBirthdayIcon, 2010, 4, 13, lastDay, {"31岁"}},
        {"lunar 2-28 of a 29-day month", kLunarBirthdayIcon, 2010, 4, 12, lastDay, {}},
        {"lunar 2-29 of a 30-day month", kLunarBirthdayIcon, 2014, 3, 29, lastDay, {}},
        {"lunar 2-30 itself", kLunarBirthdayIcon, 2014, 3, 30, onlyThatDay, {"35岁"}},
        {"lunar 2-30 itself, completed years", kLunarBirthdayIcon, 2014, 3, 30, completed, {"34岁"}},
        {"lunar moved, completed years", kLunarBirthdayIcon, 2010, 4, 13, both, {"30岁"}},
        // 29 February in common and leap years.
        {"2013-02-28, default", kSolarBirthdayIcon, 2013, 2, 28, onlyThatDay, {}},
        {"2013-02-28, last day", kSolarBirthdayIcon, 2013, 2, 28, lastDay, {"14岁生日"}},
        {"2013-02-28, completed years", kSolarBirthdayIcon, 2013, 2, 28, both, {"13岁生日"}},
        {"2013-03-01", kSolarBirthdayIcon, 2013, 3, 1, lastDay, {}},
        {"2012-02-28 of a leap year", kSolarBirthdayIcon, 2012, 2, 28, lastDay, {}},
        {"2016-02-29, nominal", kSolarBirthdayIcon, 2016, 2, 29, onlyThatDay, {"17岁生日"}},
        {"2016-02-29, completed", kSolarBirthdayIcon, 2016, 2, 29, completed, {"16岁生日"}},
        // Monthly reminders on the 30th and 31st.
        {"30 April, default", kMonthlyReminderIcon, 2010, 4, 30, onlyThatDay, {"三十号"}},
        {"30 April, last day", kMonthlyReminderIcon, 2010, 4, 30, lastDay, {"三十号", "月底结账"}},
        {"30 March", kMonthlyReminderIcon, 2010, 3, 30, lastDay, {"三十号"}},
        {"31 March", kMonthlyReminderIcon, 2010, 3, 31, lastDay, {"月底结账"}},
        {"28 February 2010, last day", kMonthlyReminderIcon, 2010, 2, 28, lastDay, {"三十号", "月底结账"}},
        // Lunar ages by lunar years: 2011-01-23 is lunar 2010-12-20.
        {"lunar birthday, nominal", kLunarBirthdayIcon, 2011, 1, 23, onlyThatDay, {"32岁"}},
        {"lunar birthday, completed lunar years", kLunarBirthdayIcon, 2011, 1, 23, completed, {"30岁"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        const Shown s = ShownOn(c.kind, c.y, c.m, c.d, c.rules);
        EXPECT_EQ(s.items, c.items);
    }
}

// The exported functions agree with the menus: one record, one age.
TEST_F(DayModelTest, RuleFunctionsGiveTheMenusAges) {
    widgettest::InstallList(root, "[SolarBirth]\n20000229|闰日|%d\n");
    widget::EnsureWidgetFestivalStore();
    festivals::DayRules rules;
    rules.missingDay = festivals::DayRules::kLastDayOfMonth;
    rules.age = festivals::DayRules::kCompletedYears;
    LunarDate day(2013, 2, 28);
    day.ToLunar();
    const std::vector<festivals::DueRecord> due =
        festivals::BirthdaysDue(widget::WidgetFestivalStore(), day, false, rules);
    ASSERT_EQ(due.size(), 1u);
    int32_t age = 0;
    ASSERT_TRUE(festivals::BirthdayAge(*due[0].record, false, day, rules, &age));
    EXPECT_EQ(age, 13);
    EXPECT_EQ(festivals::DayRules::FromValues(1, 1).missingDay, festivals::DayRules::kLastDayOfMonth);
    EXPECT_EQ(festivals::DayRules::FromValues(2, -1).missingDay, festivals::DayRules::kOnlyOnTheDay);
    EXPECT_EQ(festivals::DayRules::FromValues(2, -1).age, festivals::DayRules::kNominalAge);
}

TEST(DayModelClock, TwoDigits) {
    EXPECT_EQ(ClockText(0), u"00");
    EXPECT_EQ(ClockText(9), u"09");
    EXPECT_EQ(ClockText(23), u"23");
}

}  // namespace
