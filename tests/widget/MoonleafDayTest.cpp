// `moonleaf day`: the widget's lines for a day, as a person or a script reads them.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/Subprocess.h"
#include "tests/widget/WidgetFixture.h"

namespace {

using mltest::ToolRun;

ToolRun Moonleaf(const std::string& args) { return mltest::RunMoonleaf(args); }

TEST(MoonleafDay, PrintsTheWidgetLinesCountsAndMenuEntries) {
    widgettest::TempRoot root;
    const std::string list = root.Path() + "/fixture.txt";
    widgettest::WriteFile(list, os::Utf16ToAnsi(kvtext::FromUtf8(widgettest::kFixtureList)));
    const ToolRun r = Moonleaf("day 2010-02-14 --list " + list);
    EXPECT_EQ(r.status, 0);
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
              "LunarBirthdayIcon: 4\n"
              "SolarBirthdayIcon: 1\n"
              "WeeklyReminderIcon: 1\n"
              "MonthlyReminderIcon: 1\n"
              "CountDownIcon: 2\n"
              "CountUpIcon: 1\n"
              "LunarBirthdayIcon entry: 31岁生日\n"
              "LunarBirthdayIcon entry: B的21岁\n"
              "SolarBirthdayIcon entry: 31岁啦 %s %x 100%\n"
              "WeeklyReminderIcon entry: 周日打球\n"
              "MonthlyReminderIcon entry: 月中%d对账\n"
              "CountDownIcon entry: 今天0\n"
              "CountDownIcon entry: 还有7天\n"
              "CountUpIcon entry: 已过44天\n");
}

TEST(MoonleafDay, UsesTheWidgetFolderListAndLayout) {
    widgettest::TempRoot root;
    widgettest::WriteFile(root.WidgetFolder() + "/sys_festivals.txt",
                          os::Utf16ToAnsi(kvtext::FromUtf8("[SolarRemind]\n20100221|倒计|还有%d天\n")));
    ToolRun r = Moonleaf("day 2010-02-14");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("CountDownIcon: 1\nCountUpIcon: 0\nCountDownIcon entry: 还有7天\n"), std::string::npos) << r.out;
    // A skin that leaves the icon out: its count is not computed.
    widgettest::WriteFile(root.WidgetFolder() + "/widgetcalendar.ini",
                          widgettest::ProfileBytes("[CountDownIcon]\r\nShow=0\r\n"));
    r = Moonleaf("day 2010-02-14");
    EXPECT_NE(r.out.find("CountDownIcon: 0\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("entry"), std::string::npos) << r.out;
}

TEST(MoonleafDay, ArgumentErrors) {
    widgettest::TempRoot root;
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
