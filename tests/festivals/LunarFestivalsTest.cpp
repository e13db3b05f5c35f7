// The day's festival line, birthdays and reminders of a LunarDate over the
// widget's process-wide store, which the first LunarDate creates.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "calendar/LunarDate.h"
#include "festivals/FestivalStore.h"
#include "festivals/day/DayFestivals.h"
#include "platform/os/CodePage.h"
#include "platform/os/DeviceFiles.h"
#include "tests/festivals/TestFiles.h"
#include "widget/model/WidgetFestivalStore.h"
#include "widget/model/WidgetFolder.h"

using festtest::U8;

namespace {

// Each test starts without a store, with the widget folder in a fresh
// temporary folder and the widget's store hook installed.
class WidgetFestivals : public ::testing::Test {
protected:
    // Destroying first drops any store left by an earlier test; the folder override is set before
    // the hook is installed, so the store is looked for in this test's folder.
    void SetUp() override {
        widget::DestroyWidgetFestivalStore();
        widget::folder::SetOverride(kv::text::FromUtf8(dir_.Path() + "/"));
        widget::InstallWidgetFestivalStore();
    }
    // InstallWidgetFestivalStore sets LunarDate's construction hook (see NoHookNoStore), so the
    // hook is cleared here as well, leaving later tests without it.
    void TearDown() override {
        widget::DestroyWidgetFestivalStore();
        widget::folder::SetOverride(u"");
        LunarDate::SetConstructionHook(nullptr);
    }
    void WriteList(const std::string& utf8) {
        // The list is written in the ANSI code page, the encoding the store is read back in.
        festtest::WriteBytes(dir_.File("sys_festivals.txt"), os::Utf16ToAnsi(kv::text::FromUtf8(utf8)));
    }
    // The day's Gregorian (or lunar) festival line with the widget's 20-unit
    // buffer and 3 names, "false" when there is none.
    static std::string Line(int y, int m, int d, bool lunar, int capacity = 20, int maxNames = 3) {
        LunarDate date(y, m, d);
        date.ToLunar();
        char16_t buffer[64];
        // The '#' fill shows both whether anything was written and whether any unit past
        // `capacity` was touched.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        // WidgetFestivalStore() may be null; the fixed tables still give lines then, as
        // NoListFileMeansFixedTablesAndNoCounts shows.
        const festivals::DayFestivals festivals(widget::WidgetFestivalStore(), date);
        const bool found = lunar ? festivals.LunarFestivalText(buffer, capacity, maxNames)
                                 : festivals.SolarFestivalText(buffer, capacity, maxNames);
        // Nothing written past the capacity; a touched buffer is terminated
        // inside it.
        for (int i = capacity; i < 64; ++i)
            if (buffer[i] != u'#') ADD_FAILURE() << "written past the buffer at " << i;
        if (buffer[0] != u'#' && std::find(buffer, buffer + capacity, u'\0') == buffer + capacity)
            ADD_FAILURE() << "not terminated";
        // When nothing was found, an untouched or empty buffer maps to "false", but leftover text
        // is kept as "false:…", so a partial write cannot pass as "false".
        return found ? U8(buffer) : (buffer[0] == u'#' || buffer[0] == 0 ? "false" : "false:" + U8(buffer));
    }
    // The day's festivals in the widget's store, as it is once `date` exists.
    static festivals::DayFestivals Festivals(const LunarDate& date) {
        return festivals::DayFestivals(widget::WidgetFestivalStore(), date);
    }
    festtest::TempFolder dir_;
};

}  // namespace

TEST_F(WidgetFestivals, FestivalLines) {
    // Within a day, the user's festivals come before the user's holidays, and a user entry
    // replaces the fixed table's name for that day.
    WriteList(
        "[Solar]\n00001001|我的国庆|\n"
        "00000601|s1|\n00000601|s2|\n00000601|s3|\n00000601|s4|\n"
        "00000701|t1|\n00000701|t2|\n"
        "00000801|一二三四五六七八九十一二三四五六七八|\n00000801|短|\n"  // 18 units: " " + 18 + NUL = 20 fits
        "00000901|一二三四五六七八九十一二三四五六七八九|\n00000901|ab|\n"
        "00000910|一二三四五六七八九十一二三四五六七八九十|\n"  // too long: cut, never replaced
        "00001225|圣诞|\n00001225|平安夜晚会|\n00001225|不再有|\n"
        "[SolarHoliday]\n00000601|h1|\n00000601|h2|\n00000701|h1|\n00000701|h2|\n"
        "[Lunar]\n00000815|团圆|\n"
        "[LunarHoliday]\n00000101|休|\n");
    // Worked cut: on 9-1 the name has 19 units, and " " + 19 + NUL = 21 > 20, so 17 units plus "…"
    // are kept (1 + 17 + 1 + NUL = 20). With capacity 9 on 12-25, " 圣诞 " uses 4 units, leaving 4
    // before NUL, so "平安夜晚会" becomes "平安夜…". With capacity 7 on 6-1, " s1 s2" plus NUL fills it
    // exactly and s3 is left out without "…".
    const struct {
        const char* name;
        int y, m, d;
        bool lunar;
        int capacity, maxNames;
        const char* text;
    } kCases[] = {
        {"fixed table", 2010, 1, 1, false, 20, 3, " 元旦"},
        {"user entry instead of the table", 2010, 10, 1, false, 20, 3, " 我的国庆"},
        {"four festivals, two holidays, limit 3", 2010, 6, 1, false, 20, 3, " s1 s2 s3"},
        {"two festivals then a holiday", 2010, 7, 1, false, 20, 3, " t1 t2 h1"},
        {"limit 1", 2010, 7, 1, false, 20, 1, " t1"},
        {"a name that fills the buffer exactly", 2010, 8, 1, false, 20, 3, " 一二三四五六七八九十一二三四五六七八"},
        // A name too long for the room left is cut with "…" and ends the line.
        {"a name one unit too long is cut", 2010, 9, 1, false, 20, 3, " 一二三四五六七八九十一二三四五六七…"},
        {"a long user name is cut, not replaced by the table's", 2010, 9, 10, false, 20, 3,
         " 一二三四五六七八九十一二三四五六七…"},
        {"a name cut after another", 2010, 12, 25, false, 9, 3, " 圣诞 平安夜…"},
        {"capacity cuts later names", 2010, 6, 1, false, 7, 3, " s1 s2"},
        {"nothing fits", 2010, 1, 1, false, 3, 3, "false"},
        {"no festival", 2010, 1, 2, false, 20, 3, "false"},
        {"limit 0", 2010, 1, 1, false, 20, 0, "false"},
        {"lunar table: 1-1", 2010, 2, 14, true, 20, 3, " 休"},  // the user's holiday replaces 春节
        {"lunar 8-15 user entry", 2010, 9, 22, true, 20, 3, " 团圆"},
        {"lunar table: 5-5", 2010, 6, 16, true, 20, 3, " 端午"},
        {"lunar nothing", 2010, 6, 17, true, 20, 3, "false"},
        {"outside the lunar table", 1890, 1, 1, true, 20, 3, "false"},
        {"Gregorian line outside the lunar table", 1890, 1, 1, false, 20, 3, " 元旦"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Line(c.y, c.m, c.d, c.lunar, c.capacity, c.maxNames), c.text);
    }
}

// With no list file, the store stays null, yet the fixed tables still name the day, and counts and
// lookups give 0 and nullptr.
TEST_F(WidgetFestivals, NoListFileMeansFixedTablesAndNoCounts) {
    EXPECT_EQ(Line(2010, 2, 14, true), " 春节");
    EXPECT_EQ(Line(2010, 9, 22, true), " 中秋");
    EXPECT_EQ(Line(2010, 10, 1, false), " 国庆节");
    EXPECT_EQ(widget::WidgetFestivalStore(), nullptr);
    LunarDate date(2010, 10, 1);
    date.ToLunar();
    EXPECT_EQ(Festivals(date).BirthdayCount(false), 0);
    EXPECT_EQ(Festivals(date).BirthdayAt(0, false), nullptr);
    EXPECT_EQ(Festivals(date).ReminderCount(CountDown), 0);
    EXPECT_EQ(Festivals(date).ReminderAt(0, CountDown), nullptr);

    // The next LunarDate after the file appears creates the store.
    WriteList("[Solar]\n00001001|x|\n");
    // Constructing a LunarDate runs the installed hook, which creates the store once the file
    // exists.
    LunarDate later(2010, 10, 1);
    ASSERT_NE(widget::WidgetFestivalStore(), nullptr);
    EXPECT_EQ(Line(2010, 10, 1, false), " x");

    // A reload that finds no file leaves an empty store in place.
    unlink(dir_.File("sys_festivals.txt").c_str());
    // Reload reports false for the missing file but leaves an empty store, so the fixed table's
    // name shows again.
    EXPECT_FALSE(widget::ReloadWidgetFestivalStore());
    ASSERT_NE(widget::WidgetFestivalStore(), nullptr);
    EXPECT_EQ(Line(2010, 10, 1, false), " 国庆节");
}

// A leap 4-15 has the same lunarMonth and lunarDay as the regular one; IsLeapMonth alone tells
// them apart, and neither the lunar festival nor the lunar birthday appears on it.
TEST_F(WidgetFestivals, LeapMonthsHaveNoLunarFestivalsOrBirthdays) {
    // 2020 has a leap fourth month: regular 4-15 is 2020-05-07, leap 4-15 is
    // 2020-06-06.
    WriteList("[LunarBirth]\n19900415|生|x\n[Lunar]\n00000415|节|\n");
    const struct {
        const char* name;
        int y, m, d;
        const char* line;
        int births;
    } kCases[] = {
        {"regular 4-15", 2020, 5, 7, " 节", 1},
        {"leap 4-15", 2020, 6, 6, "false", 0},
        {"4-15 of another year", 2021, 5, 26, " 节", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Line(c.y, c.m, c.d, true), c.line);
        LunarDate date(c.y, c.m, c.d);
        date.ToLunar();
        EXPECT_EQ(date.lunarMonth, 4);
        EXPECT_EQ(date.lunarDay, 15);
        EXPECT_EQ(date.IsLeapMonth(), c.births == 0);
        EXPECT_EQ(Festivals(date).BirthdayCount(true), c.births);
        const FestivalRecord* r = Festivals(date).BirthdayAt(0, true);
        EXPECT_EQ(r != nullptr, c.births > 0);
        if (r) {
            EXPECT_EQ(r->year, 1990);
        }
        // The list holds one lunar birthday, so index 1 is out of range on every date.
        EXPECT_EQ(Festivals(date).BirthdayAt(1, true), nullptr);
    }
}

// The expected counts show the rules: weekly 7 matches Sunday and 3 matches Wednesday; the 29
// February birthday matches only that date, not 1 March; monthly 31 matches only a 31st; both
// count-down reminders, past and future, and the count-up one are counted on every date.
TEST_F(WidgetFestivals, BirthdaysAndReminders) {
    WriteList(
        "[SolarBirth]\n20000229|闰|a\n19801010|甲|b\n19901010|乙|c\n"
        "[SolarRemind]\n7|每周|sun\n3|每周|wed\n31|每月|m31\n"
        "19990101|倒计|past\n20990101|倒计|future\n20000101|顺计|up\n");
    const struct {
        const char* name;
        int y, m, d;
        int solarBirths, weekly, monthly, countDown, countUp;
    } kCases[] = {
        {"29 February", 2008, 2, 29, 1, 0, 0, 2, 1},  // a Friday
        {"1 March after 28 February", 2009, 3, 1, 0, 1, 0, 2, 1},  // a Sunday
        {"two on 10 October", 2010, 10, 10, 2, 1, 0, 2, 1},  // a Sunday
        {"31st, a Wednesday", 2010, 3, 31, 0, 1, 1, 2, 1},
        {"30th: no monthly on 31", 2010, 4, 30, 0, 0, 0, 2, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        LunarDate date(c.y, c.m, c.d);
        date.ToLunar();
        const festivals::DayFestivals festivals = Festivals(date);
        EXPECT_EQ(festivals.BirthdayCount(false), c.solarBirths);
        EXPECT_EQ(festivals.ReminderCount(Weekly), c.weekly);
        EXPECT_EQ(festivals.ReminderCount(Monthly), c.monthly);
        EXPECT_EQ(festivals.ReminderCount(CountDown), c.countDown);
        EXPECT_EQ(festivals.ReminderCount(CountUp), c.countUp);
        // 0 is none of the reminder kinds, so nothing matches.
        EXPECT_EQ(festivals.ReminderCount(0), 0);
    }
    LunarDate date(2010, 10, 10);
    date.ToLunar();
    const festivals::DayFestivals festivals = Festivals(date);
    // Birthdays keep file order, 甲 then 乙, so index 1 is 乙's detail "c"; 2 and -1 are out of
    // range.
    ASSERT_NE(festivals.BirthdayAt(1, false), nullptr);
    EXPECT_EQ(U8(festivals.BirthdayAt(1, false)->detail), "c");
    EXPECT_EQ(festivals.BirthdayAt(2, false), nullptr);
    EXPECT_EQ(festivals.BirthdayAt(-1, false), nullptr);
    // Count-down reminders keep file order too: "past" is index 0 and "future" is index 1.
    EXPECT_EQ(U8(festivals.ReminderAt(1, CountDown)->detail), "future");
    EXPECT_EQ(U8(festivals.ReminderAt(0, Weekly)->detail), "sun");
}

TEST(WidgetListPath, ModuleFolderByDefault) {
    widget::folder::SetOverride(u"");
    // The widget folder code is linked into this test program.
    static int marker;
    // With no override, the list is looked for in the folder of the module that holds `marker`,
    // which is this test program.
    EXPECT_EQ(widget::folder::File(FestivalStore::kListFileName),
              os::FolderOf(os::ModuleFileName(&marker)) + u"sys_festivals.txt");
    widget::folder::SetOverride(u"\\Widgets\\Moonleaf\\");
    // An override is used as a plain prefix of the file name.
    EXPECT_EQ(widget::folder::File(FestivalStore::kListFileName), u"\\Widgets\\Moonleaf\\sys_festivals.txt");
    widget::folder::SetOverride(u"");
}

// Without the widget's hook a LunarDate does no I/O: no store appears.
TEST(LunarDateHook, NoHookNoStore) {
    festtest::TempFolder dir;
    festtest::WriteBytes(dir.File("sys_festivals.txt"), "[Solar]\n00001001|x|\n");
    widget::folder::SetOverride(kv::text::FromUtf8(dir.Path() + "/"));
    LunarDate::SetConstructionHook(nullptr);
    LunarDate date(2010, 10, 1);
    EXPECT_EQ(widget::WidgetFestivalStore(), nullptr);
    widget::InstallWidgetFestivalStore();
    LunarDate later(2010, 10, 1);
    EXPECT_NE(widget::WidgetFestivalStore(), nullptr);
    // This test has no fixture, so it resets the store, the hook and the folder override itself.
    widget::DestroyWidgetFestivalStore();
    LunarDate::SetConstructionHook(nullptr);
    widget::folder::SetOverride(u"");
}
