// `moonleaf day`: the widget's lines for a day, as a person or a script reads them.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/Subprocess.h"
#include "tests/widget/WidgetFixture.h"

namespace {

using mltest::ToolRun;

// Each test reads only the exit status and standard output that RunMoonleaf gathers into the
// ToolRun.
ToolRun Moonleaf(const std::string& args) { return mltest::RunMoonleaf(args); }

TEST(MoonleafDay, PrintsTheWidgetLinesCountsAndMenuEntries) {
    widgettest::TempRoot root;
    const std::string list = root.Path() + "/fixture.txt";
    // The list goes through UTF-16 and then the ANSI code page, the form the editor writes, so the
    // tool's reading of that form is exercised.
    widgettest::WriteBytes(list, os::Utf16ToAnsi(kv::text::FromUtf8(widgettest::kFixtureList)));
    // With --list the tool reads this file instead of the widget folder's sys_festivals.txt.
    const ToolRun r = Moonleaf("day 2010-02-14 --list " + list);
    EXPECT_EQ(r.status, 0);
    // Worked counts from kFixtureList: lunar birthdays A, B and D match (C is born after 2010, E
    // falls on lunar 4-15), so 3. A is 2010-1980+1 = 31. Countdowns are today (0) and 2010-02-21
    // (7 days); yesterday's is dropped, so 2. Count-up from 2010-01-01 is 31+13 = 44 days. Only %d
    // and %% convert in F's detail. The weekly entry 7 is the Sunday one.
    EXPECT_EQ(r.out,
              "YearMonth: 2010年2月\n"
              "Day: 14\n"
              "WeekdayCN: 星期日\n"
              "WeekdayEn: SUNDAY\n"
              "LunarYear: 庚寅(虎)年\n"
              "LunarMonthDay: 正月初一\n"
              "LunarHoliday:  自定情人\n"
              "SolarHoliday:  自定春节\n"
              "Jieqi: 雨水(19)\n"
              "GanzhiMonthDay: 戊寅月 乙未日\n"
              "LunarBirthdayIcon: 3\n"
              "SolarBirthdayIcon: 1\n"
              "WeeklyReminderIcon: 1\n"
              "MonthlyReminderIcon: 1\n"
              "CountDownIcon: 2\n"
              "CountUpIcon: 1\n"
              "LunarBirthdayIcon entry: 31岁生日\n"
              "LunarBirthdayIcon entry: B的21岁\n"
              "LunarBirthdayIcon entry: D\n"
              "SolarBirthdayIcon entry: 31岁啦 %s %x 100%\n"
              "WeeklyReminderIcon entry: 周日打球\n"
              "MonthlyReminderIcon entry: 月中%d对账\n"
              "CountDownIcon entry: 今天0\n"
              "CountDownIcon entry: 还有7天\n"
              "CountUpIcon entry: 已过44天\n");
}

// No --list: the folder's list holds one countdown and no count-up, so the counts are 1 and 0.
TEST(MoonleafDay, UsesTheWidgetFolderListAndLayout) {
    widgettest::TempRoot root;
    widgettest::WriteBytes(root.WidgetFolder() + "/sys_festivals.txt",
                           os::Utf16ToAnsi(kv::text::FromUtf8("[SolarRemind]\n20100221|倒计|还有%d天\n")));
    ToolRun r = Moonleaf("day 2010-02-14");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("CountDownIcon: 1\nCountUpIcon: 0\nCountDownIcon entry: 还有7天\n"), std::string::npos) << r.out;
    // A skin that leaves the icon out: its count is not computed.
    widgettest::WriteBytes(root.WidgetFolder() + "/widgetcalendar.ini",
                           widgettest::ProfileBytes("[CountDownIcon]\r\nShow=0\r\n"));
    // Show=0 hides the only listed kind, so no entry line of any kind is printed.
    r = Moonleaf("day 2010-02-14");
    EXPECT_NE(r.out.find("CountDownIcon: 0\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("entry"), std::string::npos) << r.out;
}

// The leap month is named in the lunar line, and the widget folder's
// [Rules] decide the days and ages `moonleaf day` lists.
TEST(MoonleafDay, LeapMonthAndTheWidgetsRules) {
    widgettest::TempRoot root;
    // A single solar birthday on 2000-02-29, which only leap years contain.
    widgettest::WriteBytes(root.WidgetFolder() + "/sys_festivals.txt",
                           os::Utf16ToAnsi(kv::text::FromUtf8("[SolarBirth]\n20000229|闰日|%d岁生日\n")));
    // In 2013, a non-leap year, the birthday counts on the 28th only with MissingDay=1. Nominal
    // age is 2013-2000+1 = 14, and Age=1 gives completed years, 13. On 2016-02-29 completed years
    // are 2016-2000 = 16.
    const struct {
        const char* why;
        const char* rules;  // [Rules] lines of widgetcalendar.ini; null: no file
        const char* date;
        const char* expected;
    } kCases[] = {
        {"leap fourth month", nullptr, "2020-05-23", "LunarMonthDay: 闰四月初一\n"},
        {"regular fourth month", nullptr, "2020-04-23", "LunarMonthDay: 四月初一\n"},
        {"no rules", nullptr, "2013-02-28", "SolarBirthdayIcon: 0\n"},
        {"rules section absent", "", "2013-02-28", "SolarBirthdayIcon: 0\n"},
        {"last day", "MissingDay=1\r\n", "2013-02-28", "SolarBirthdayIcon: 1\n"},
        {"last day, nominal age", "MissingDay=1\r\n", "2013-02-28", "SolarBirthdayIcon entry: 14岁生日\n"},
        {"last day, completed years", "MissingDay=1\r\nAge=1\r\n", "2013-02-28",
         "SolarBirthdayIcon entry: 13岁生日\n"},
        {"completed years on the day", "Age=1\r\n", "2016-02-29", "SolarBirthdayIcon entry: 16岁生日\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        const std::string ini = root.WidgetFolder() + "/widgetcalendar.ini";
        // Clears the previous case's profile; a missing file just makes std::remove fail. This
        // keeps "no rules" cases free of earlier keys.
        std::remove(ini.c_str());
        // A null rules pointer writes no file; an empty one writes only the [Rules] header, with
        // no keys.
        if (c.rules) widgettest::WriteBytes(ini, widgettest::ProfileBytes(std::string("[Rules]\r\n") + c.rules));
        const ToolRun r = Moonleaf(std::string("day ") + c.date);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
        // The rules are read, never written: the file holds the keys it had.
        if (c.rules) {
            const std::string bytes = mltest::ReadBytes(ini);
            std::u16string text;
            // Starts at byte 2 to skip the FF FE mark, then joins each little-endian byte pair
            // into one UTF-16 unit.
            for (size_t i = 2; i + 1 < bytes.size(); i += 2)
                text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
            const std::string written = widgettest::U8(text);
            const std::string given = c.rules;
            // Each key must be in the file after the run exactly when the case wrote it. "Age="
            // keeps its equals sign so the match is on the key alone.
            for (const char* key : {"MissingDay", "Age="}) {
                EXPECT_EQ(written.find(key) == std::string::npos, given.find(key) == std::string::npos) << written;
            }
        }
    }
}

TEST(MoonleafDay, ArgumentErrors) {
    widgettest::TempRoot root;
    // Status 2 covers malformed use: an unpadded month, 02-30, two dates, --list with no path, or
    // --list twice. Status 1 is an unreadable list. A date before the engine's range still
    // succeeds.
    const struct {
        const char* args;
        int status;
    } kCases[] = {
        {"day 2010-2-14", 2},
        {"day 2010-02-30", 2},
        {"day 2010-02-14 2010-02-15", 2},
        {"day --list", 2},
        {"day --list a --list b", 2},
        {"day --list /nonexistent/list.txt", 1},
        {"day 1899-12-31", 0},  // outside the engine: Gregorian lines only
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(Moonleaf(c.args).status, c.status);
    }
}

}  // namespace
