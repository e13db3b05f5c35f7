// The widget's day computation and day menus over a small fixture list.
#include <gtest/gtest.h>

#include "tests/widget/WidgetFixture.h"
#include "widget/model/DayModel.h"

using namespace daymodel;
using widgettest::U8;

namespace {

class DayModelTest : public ::testing::Test {
protected:
    void SetUp() override { widgettest::InstallList(root, widgettest::kFixtureList); }
    void TearDown() override { DestroyWidgetFestivalStore(); }

    // The widget's store as the day's LunarDate leaves it.
    static FestivalStore* Store() {
        EnsureWidgetFestivalStore();
        return WidgetFestivalStore();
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
        {2020, 6, 6, "2020年6月", "6", "星期六", "SATURDAY", "庚子(鼠)年", "四月十五", 0},  // leap 4th month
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
    EXPECT_EQ(v.iconCount[kLunarBirthdayIcon], 4);   // the icon counts entries the menu leaves out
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
        EXPECT_EQ(v.text[kLunarYear], u"");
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
        // Later-born and detail-less entries leave gaps in the identifiers.
        {kLunarBirthdayIcon, 2010, 2, 14, "农历生日", {"16 31岁生日", "17 B的21岁"}},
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
        ASSERT_TRUE(BuildDayMenu(Store(), c.kind, c.y, c.m, c.d, &menu));
        EXPECT_EQ(U8(menu.title), c.title);
        EXPECT_EQ(Items(menu), c.items);
    }
    DayMenu menu;
    EXPECT_FALSE(BuildDayMenu(Store(), 6, 2010, 2, 14, &menu));
    EXPECT_FALSE(BuildDayMenu(Store(), -1, 2010, 2, 14, &menu));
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
    ASSERT_TRUE(BuildDayMenu(Store(), kCountDownIcon, 2010, 2, 14, &menu));
    ASSERT_EQ(menu.items.size(), 1u);
    const std::u16string& t = menu.items[0].text;
    EXPECT_EQ(t.size(), 199u);
    EXPECT_EQ(U8(t.substr(0, 8)), "7%s%d%s%");
}

TEST(DayModelClock, TwoDigits) {
    EXPECT_EQ(ClockText(0), u"00");
    EXPECT_EQ(ClockText(9), u"09");
    EXPECT_EQ(ClockText(23), u"23");
}

}  // namespace
