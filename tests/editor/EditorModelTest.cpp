// Texts, tables and decisions of the editor that need no window.
#include <gtest/gtest.h>

#include <string>

#include "calendar/LunarDate.h"
#include "calendar/LunarTables.h"
#include "editor/model/EditRules.h"
#include "editor/model/FestivalTexts.h"
#include "editor/model/PickerCalendars.h"
#include "editor/model/SaveFlow.h"
#include "platform/kv/base/KvText.h"

using namespace editor;

namespace {
// Converts UTF-16 results to UTF-8 so expectations can be written as plain string literals.
std::string U8(const std::u16string& s) { return kv::text::ToUtf8(s); }
// A null pointer prints as (null), so "no text" results such as a passed commit check compare like
// any other string.
std::string U8(const char16_t* s) { return s ? kv::text::ToUtf8(s) : "(null)"; }
}  // namespace

// The filter code is category × 16 + sub-category: 生日 gives 0 and 1, 节假日 gives 16 to 19 and 提醒
// gives 32 to 35. The code maps back to the kind (1 to 7) and, for 提醒, to reminder kinds 1 to 4.
TEST(FilterCodes, EveryBarSelectionMapsToItsKind) {
    const struct {
        int category, sub;
        int code, kind, reminderKind;
        const char* label;
    } kCases[] = {
        {0, 0, 0, 1, 0, "农历生日"},  {0, 1, 1, 2, 0, "公历生日"},
        {1, 0, 16, 3, 0, "农历节日"}, {1, 1, 17, 4, 0, "公历节日"},
        {1, 2, 18, 5, 0, "农历假日"}, {1, 3, 19, 6, 0, "公历假日"},
        {2, 0, 32, 7, 1, "周提醒"},   {2, 1, 33, 7, 2, "月提醒"},
        {2, 2, 34, 7, 3, "倒计时"},   {2, 3, 35, 7, 4, "顺计时"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FilterCodeFor(c.category, c.sub), c.code);
        int kind = -1, rk = -1;
        ASSERT_TRUE(LookupFilterCode(c.code, &kind, &rk));
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(rk, c.reminderKind);
        EXPECT_EQ(U8(SubCategoryName(c.category, c.sub)), c.label);
        // 新建 in this sub-category creates a record of the same kind.
        int newKind = -1, newRk = -1;
        NewRecordKind(c.category, c.sub, &newKind, &newRk);
        EXPECT_EQ(newKind, c.kind);
        EXPECT_EQ(newRk, c.reminderKind);
        // A reminder's type name must equal the type-menu entry at 5 + reminderKind, so menu items
        // 6 to 9 hold the four reminders.
        EXPECT_EQ(U8(TypeName(newKind, newRk)),
                  c.kind == 7 ? U8(TypeNameAt(5 + c.reminderKind)) : c.label);
    }
    // Codes outside the table leave the outputs alone.
    for (int code : {2, 3, 15, 20, 31, 36, 48, -1}) {
        int kind = 99, rk = 99;
        EXPECT_FALSE(LookupFilterCode(code, &kind, &rk)) << code;
        EXPECT_EQ(kind, 99);
        EXPECT_EQ(rk, 99);
    }
}

// An out-of-range sub-category falls back to 0. An out-of-range category falls back to 0 first,
// and the sub-category is then checked against 生日's two entries. That is why {3, 1} keeps 1 while
// {7, 3} ends at {0, 0}.
TEST(FilterCodes, BarSelectionsAreClamped) {
    const struct {
        int category, sub, wantCategory, wantSub;
    } kCases[] = {
        {0, 1, 0, 1}, {0, 2, 0, 0},  // 生日 has two sub-categories
        {1, 3, 1, 3}, {1, 4, 1, 0},  {2, -1, 2, 0},
        {3, 1, 0, 1}, {-1, 0, 0, 0},  // negative categories compare unsigned
        {7, 3, 0, 0},  // 节假日/公历假日's index is too big for 生日
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.category << "," << c.sub);
        int cat = c.category, sub = c.sub;
        NormalizeCategory(&cat, &sub);
        EXPECT_EQ(cat, c.wantCategory);
        EXPECT_EQ(sub, c.wantSub);
    }
    EXPECT_EQ(U8(CategoryName(0)), "生日");
    EXPECT_EQ(U8(CategoryName(1)), "节假日");
    EXPECT_EQ(U8(CategoryName(2)), "提醒");
}

// Reminder titles come from the sub-category, not from the null name, and sub-category 5 has
// neither a title nor a date. Lunar words are used only for a real lunar date. Month 13 and day 31
// in month 2 fall back to digits, and a short year such as 5 is not padded.
TEST(RowTexts, TitlesAndDatesPerKind) {
    const struct {
        int kind, sub, year, month, day;
        const char16_t* name;
        const char* title;
        const char* date;
    } kCases[] = {
        {2, 1, 1985, 3, 8, u"妈妈", "妈妈", "1985-03-08"},
        {3, 0, 0, 8, 15, u"中秋", "中秋", "八月十五"},     // lunar, no year
        {4, 0, 0, 10, 1, u"国庆", "国庆", "10-01"},        // Gregorian, no year
        {1, 0, 5, 1, 2, u"x", "x", "5年正月初二"},
        // Lunar kinds in lunar words; impossible lunar dates keep digits.
        {1, 0, 1955, 8, 26, u"爸爸", "爸爸", "1955年八月廿六"},
        {5, 0, 0, 12, 30, u"除夕", "除夕", "腊月三十"},
        {3, 0, 0, 13, 1, u"x", "x", "13-01"},
        {1, 0, 1980, 2, 31, u"x", "x", "1980-02-31"},
        {7, 0, 7, 0, 0, nullptr, "周提醒", "每周日"},
        {7, 0, 1, 0, 0, nullptr, "周提醒", "每周一"},
        {7, 0, 9, 0, 0, nullptr, "周提醒", "未知"},         // weekday out of range
        {7, 1, 15, 0, 0, nullptr, "月提醒", "每月15号"},
        {7, 2, 2010, 10, 1, nullptr, "倒计时", "2010-10-01"},
        {7, 3, 2009, 1, 2, nullptr, "顺计时", "2009-01-02"},
        {7, 5, 2009, 1, 2, nullptr, "", "未知"},
        // The 20-unit buffer cuts what does not fit (19 units kept).
        {4, 0, -2147483647 - 1, -2147483647 - 1, 1, u"n", "n", "-2147483648--214748"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(U8(RowTitle(c.kind, c.sub, c.name)), c.title);
        EXPECT_EQ(U8(RowDateText(c.kind, c.sub, c.year, c.month, c.day)), c.date);
    }
}

// The date form depends on the kind, the reminder kind and whether a year is stored. Kind 3 with
// year 0 drops the year, while kind 7/3 with 2010 shows a full Gregorian date. Month 0 of a lunar
// holiday has no lunar word, so it prints as digits.
TEST(EditTexts, DateTextsAndForms) {
    const struct {
        int kind, reminderKind, year, month, day;
        const char* text;
    } kCases[] = {
        {1, 0, 1980, 3, 16, "1980年三月十六"},
        {3, 0, 0, 8, 15, "八月十五"},
        {2, 0, 1980, 3, 16, "1980年03月16日"},
        {4, 0, 0, 8, 15, "08月15日"},
        {5, 0, 0, 0, 15, "00月15日"},  // no lunar words for month 0
        {7, 3, 2010, 10, 1, "2010年10月01日"},
        {7, 4, 2010, 10, 1, "2010年10月01日"},
        {7, 1, 7, 0, 0, "每周日"},
        {7, 1, 0, 0, 0, "未知"},  // a new weekly reminder has no weekday yet
        {7, 2, 31, 0, 0, "每月31号"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        DateForm form = DateFormFor(c.kind, c.reminderKind, c.year);
        EXPECT_EQ(U8(EditDateText(form, c.year, c.month, c.day)), c.text);
    }
    EXPECT_EQ(U8(TypeName(0, 0)), "");
    EXPECT_EQ(U8(TypeName(7, 5)), "");
    EXPECT_EQ(U8(TypeName(7, 1)), "周提醒");
}

// Count reminders (7/3, 7/4) always pick a full date, even unticked. Weekly and monthly reminders
// ignore the tick. Only a named kind depends on it, with an unticked festival getting MonthDay.
TEST(EditRules, PickerModes) {
    const struct {
        int kind, reminderKind;
        bool ticked;
        PickerMode mode;
    } kCases[] = {
        {1, 0, true, PickerMode::Dated},   {4, 0, true, PickerMode::Dated},
        {4, 0, false, PickerMode::MonthDay}, {7, 3, false, PickerMode::Dated},
        {7, 4, true, PickerMode::Dated},   {7, 1, true, PickerMode::Weekday},
        {7, 2, false, PickerMode::DayOfMonth},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.reminderKind << "/" << c.ticked);
        EXPECT_EQ(PickerModeFor(c.kind, c.reminderKind, c.ticked), c.mode);
    }
}

// Menu choice r maps to item r − 16. Items 0 to 5 are kinds 1 to 6 and items 6 to 9 are reminder
// kinds 1 to 4. The return value is true only when the choice crosses between a named kind and a
// reminder, as 22 from a birthday or 17 from 倒计时 do.
TEST(EditRules, TypeMenuChoices) {
    const struct {
        int r, kind, reminderKind;
        int wantKind, wantReminder;
        bool crossed;
    } kCases[] = {
        {16, 3, 0, 1, 0, false},  // 农历节日 -> 农历生日
        {21, 1, 0, 6, 0, false},
        {22, 1, 0, 7, 1, true},   // birthday -> 周提醒: the name slot is emptied
        {25, 7, 1, 7, 4, false},  // 周提醒 -> 顺计时
        {17, 7, 3, 2, 0, true},   // 倒计时 -> 公历生日
        {0, 7, 2, 7, 2, false},   // dismissed: unchanged
        {15, 4, 0, 4, 0, false},
        {26, 4, 0, 4, 0, false},  // past the last item: treated as dismissed
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.r);
        int kind = c.kind, rk = c.reminderKind;
        EXPECT_EQ(ApplyTypeMenuChoice(c.r, &kind, &rk), c.crossed);
        EXPECT_EQ(kind, c.wantKind);
        EXPECT_EQ(rk, c.wantReminder);
    }
}

// The four numbers act as counts, where 0 means missing. The date is checked first, then the name
// unless the kind is 7, then the detail. A null result means every check passed.
TEST(EditRules, CommitChecksInOrder) {
    const struct {
        int date, kind, name, detail;
        const char* notice;
    } kCases[] = {
        {0, 1, 0, 0, "请选择时间"},  // every field missing: the date comes first
        {5, 1, 0, 0, "请输入名称"},
        {5, 6, 0, 3, "请输入名称"},
        {5, 1, 2, 0, "请输入详情"},
        {5, 7, 0, 0, "请输入详情"},  // reminders have no name
        {5, 7, 0, 1, "(null)"},
        {5, 3, 1, 1, "(null)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.notice);
        EXPECT_EQ(U8(CommitCheck(c.date, c.kind, c.name, c.detail)), c.notice);
    }
    // The year is dropped only for an unticked named kind. A reminder's year field holds its
    // weekday or day, so 5 stays 5.
    EXPECT_EQ(CommittedYear(3, 2010, false), 0);
    EXPECT_EQ(CommittedYear(3, 2010, true), 2010);
    EXPECT_EQ(CommittedYear(7, 5, false), 5);  // a weekday is never dropped
}

// A failed save always gives FailedNotice, whatever the status. A successful save asks to refresh
// only for status 0. Only status 1 both shows a notice and quits at startup, and statuses 0, 2 and
// 4 show nothing.
TEST(SaveFlowDecisions, StartupAndAfterSave) {
    const struct {
        int status;
        const char* startup;
        bool quit;
        SaveAction afterSave;
    } kCases[] = {
        {0, "(null)", false, SaveAction::AskRefresh},
        {1, "错误: 农历桌面插件未安装。", true, SaveAction::SavedNotice},
        {2, "(null)", false, SaveAction::SavedNotice},
        {3, "警告: 农历桌面插件版本太低，不支持立即刷新节日功能，请尽快升级至最新版。", false,
         SaveAction::SavedNotice},
        {4, "(null)", false, SaveAction::SavedNotice},
        {5, "错误: 注册表已损坏或无法读取，无法得知农历桌面插件的状态。", false, SaveAction::SavedNotice},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.status);
        StartupNotice n = StartupNoticeFor(c.status);
        EXPECT_EQ(U8(n.text), c.startup);
        EXPECT_EQ(n.quit, c.quit);
        EXPECT_EQ(SaveActionFor(true, c.status), c.afterSave);
        EXPECT_EQ(SaveActionFor(false, c.status), SaveAction::FailedNotice);
    }
}

// Every day of every lunar month the picker offers falls on a Gregorian day
// that the engine converts back to the same lunar date, leap months included.
TEST(LunarPicker, EveryOfferedDayConvertsBack) {
    // LunarToGregorian takes the month's position within the year, not its number. The loop
    // therefore walks positions 1 to MonthCount and uses MonthAt and PositionOf to check that
    // position and (month, leap) convert both ways.
    const LunarPickerCalendar calendar(true);
    int days = 0;
    for (int year = calendar::kFirstYear; year <= calendar::kLastYear; ++year) {
        for (int position = 1; position <= calendar.MonthCount(year); ++position) {
            int month = 0;
            bool leap = false;
            calendar.MonthAt(year, position, &month, &leap);
            ASSERT_EQ(calendar.PositionOf(year, month, leap), position) << year;
            for (int day = 1; day <= calendar.DayCount(year, position); ++day, ++days) {
                int gy = 0, gm = 0, gd = 0;
                ASSERT_TRUE(LunarToGregorian(year, position, day, &gy, &gm, &gd));
                LunarDate back(gy, gm, gd);
                back.ToLunar();
                ASSERT_TRUE(back.lunarYear == year && back.lunarMonth == month && back.IsLeapMonth() == leap &&
                            back.lunarDay == day)
                    << year << " position " << position << " day " << day << " -> " << gy << "-" << gm << "-" << gd;
            }
        }
    }
    // More than 50000 days proves the loops actually ran across the whole table range.
    EXPECT_GT(days, 50000);
    int gy = 0, gm = 0, gd = 0;
    EXPECT_FALSE(LunarToGregorian(calendar::kLastYear + 1, 1, 1, &gy, &gm, &gd));
    // No lunar month has 31 days, so day 31 of 2020's first month is refused.
    EXPECT_FALSE(LunarToGregorian(2020, 1, 31, &gy, &gm, &gd));
}

// In 2020 the leap month takes position 5, which pushes 腊月 to position 13. MatchMonth carries a
// position into another year by its month number: position 6 (五月) becomes 2021's position 5, and
// the leap position 5 becomes 四月 at position 4.
TEST(LunarPicker, MonthsDaysAndWords) {
    const LunarPickerCalendar dated(true), noYear(false);
    // 2020 has a leap fourth month, after the regular one.
    EXPECT_EQ(dated.MonthCount(2020), 13);
    EXPECT_EQ(U8(dated.MonthText(2020, 4)), "四月");
    EXPECT_EQ(U8(dated.MonthText(2020, 5)), "闰四月");
    EXPECT_EQ(U8(dated.MonthText(2020, 13)), "腊月");
    EXPECT_EQ(dated.MatchMonth(2020, 6, 2021), 5);  // 五月 stays 五月
    EXPECT_EQ(dated.MatchMonth(2020, 5, 2021), 4);  // 闰四月 becomes 四月
    EXPECT_EQ(U8(dated.HeaderText(2020, 5, 1)), "2020年闰四月初一");
    EXPECT_EQ(U8(dated.NoteText(2020, 5, 1)), "公历2020年5月23日，闰月按四月保存");
    EXPECT_EQ(U8(dated.YearText(1955)), "1955乙未羊");
    EXPECT_EQ(U8(dated.YearText(2020)), "2020庚子鼠");
    EXPECT_EQ(U8(dated.DayText(30)), "三十");
    EXPECT_EQ(U8(dated.DayText(29)), "廿九");
    // Some years' second month has 30 days, others 29.
    int long2 = 0, short2 = 0;
    for (int y = calendar::kFirstYear; y <= calendar::kLastYear; ++y)
        ++(dated.DayCount(y, dated.PositionOf(y, 2, false)) == 30 ? long2 : short2);
    EXPECT_GT(long2, 0);
    EXPECT_GT(short2, 0);
    // Without a year: twelve months of 30 days.
    EXPECT_EQ(noYear.MonthCount(2020), 12);
    for (int p = 1; p <= 12; ++p) EXPECT_EQ(noYear.DayCount(2020, p), 30) << p;
    EXPECT_EQ(U8(noYear.MonthText(2020, 5)), "五月");
    EXPECT_EQ(U8(noYear.HeaderText(2020, 8, 15)), "八月十五");

    const GregorianNoYearCalendar gregorian;
    // The Gregorian picker without a year gives February 29 days even in 2010, so 2月29日 can be
    // chosen for a date with no year.
    EXPECT_EQ(gregorian.DayCount(2010, 2), 29);
    EXPECT_EQ(gregorian.DayCount(2010, 4), 30);
    EXPECT_EQ(U8(gregorian.HeaderText(2010, 2, 29)), "2月29日");
}
