#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/kv/controls/model/DailyPickerModel.h"
#include "platform/kv/controls/model/KvDateMath.h"
#include "platform/kv/controls/model/WheelColumn.h"

namespace {

using kv::controls::DailyPickerModel;
using kv::controls::WheelColumn;

TEST(MaxDaysInMonth, Table) {
    const struct {
        int month, year, days;
    } kCases[] = {
        {1, 2026, 31}, {2, 2026, 28}, {2, 2024, 29}, {2, 1900, 28}, {2, 2000, 29},
        {4, 2026, 30}, {12, 2026, 31},
        {2, 0, 29},     // year 0 is a leap year (proleptic Gregorian)
        {2, -4, 29},    // negative years follow the same rule
        {2, -100, 28},
        {0, 2026, 31},  // month below 1 clamps to January
        {13, 2026, 31}, // above 12 clamps to December
        {-5, 2024, 31},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        EXPECT_EQ(MaxDaysInMonth(c.month, c.year), c.days);
    }
}

TEST(WheelColumn, ClampsAndSettlesOnAnEntry) {
    WheelColumn w(50);
    w.Configure(0, 5);  // count below 1 becomes 1
    EXPECT_EQ(w.Count(), 1);
    EXPECT_EQ(w.Index(), 0);
    w.Configure(12, -7);
    EXPECT_EQ(w.Index(), 0);
    w.SetIndex(99);
    EXPECT_EQ(w.Index(), 11);
    EXPECT_DOUBLE_EQ(w.Offset(), 550);

    // The finger moves up by 2.4 entries and lets go without speed: the
    // wheel settles two entries on (the offset grows as the finger rises).
    w.SetIndex(5);
    w.BeginDrag();
    w.DragBy(-120);  // finger up: later entries
    w.EndDrag(0);
    while (w.Step(16)) {}
    EXPECT_EQ(w.Index(), 7);
    EXPECT_DOUBLE_EQ(w.Offset(), 350);

    // A hard downward flick runs to the top and stops there.
    w.BeginDrag();
    w.DragBy(30);
    w.EndDrag(8.0);
    while (w.Step(16)) {}
    EXPECT_EQ(w.Index(), 0);
    EXPECT_DOUBLE_EQ(w.Offset(), 0);

    // A non-finite speed is treated as none.
    w.BeginDrag();
    w.EndDrag(std::numeric_limits<double>::quiet_NaN());
    while (w.Step(16)) {}
    EXPECT_EQ(w.Index(), 0);
}

DailyPickerModel Dated(int year, int month, int day) {
    DailyPickerModel m;
    m.SetColumn(0, 1923, 177, year - 1923, 140, u"年");
    m.SetColumn(1, 1, 12, month - 1, 140, u"月");
    m.SetColumn(2, 1, MaxDaysInMonth(month, year), day - 1, 140, u"日");
    m.SetFollowMonth(true);
    m.Prepare();
    return m;
}

TEST(DailyPickerModel, StartValuesClampToValidEntries) {
    const struct {
        const char* name;
        int year, month, day;
        int expectYear, expectMonth, expectDay;
    } kCases[] = {
        {"plain", 2026, 12, 13, 2026, 12, 13},
        {"first year", 1923, 1, 1, 1923, 1, 1},
        {"last year", 2099, 12, 31, 2099, 12, 31},
        // Year 0 hands the year index -1923: the year clamps, month and day
        // stay; 29 Feb moves the year on to the first leap year.
        {"year 0", 0, 8, 15, 1923, 8, 15},
        {"year 0 leap day", 0, 2, 29, 1924, 2, 29},
        {"far future leap day", 3000, 2, 29, 2096, 2, 29},
        {"day past month end", 2026, 4, 31, 2026, 4, 30},
        {"all zero", 0, 0, 0, 1923, 1, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        DailyPickerModel m = Dated(c.year, c.month, c.day);
        EXPECT_EQ(m.Year(), c.expectYear);
        EXPECT_EQ(m.Month(), c.expectMonth);
        EXPECT_EQ(m.Day(), c.expectDay);
    }
}

TEST(DailyPickerModel, DayColumnFollowsMonthAndYear) {
    DailyPickerModel m = Dated(2024, 1, 31);
    EXPECT_EQ(m.Column(2).Count(), 31);
    m.Column(1).SetIndex(1);  // February 2024
    m.OnColumnSettled(1);
    EXPECT_EQ(m.Column(2).Count(), 29);
    EXPECT_EQ(m.Day(), 29);
    m.Column(0).SetIndex(2023 - 1923);  // February 2023
    m.OnColumnSettled(0);
    EXPECT_EQ(m.Column(2).Count(), 28);
    EXPECT_EQ(m.Day(), 28);
    m.Column(1).SetIndex(2);  // March: 31 days, the day stays 28
    m.OnColumnSettled(1);
    EXPECT_EQ(m.Column(2).Count(), 31);
    EXPECT_EQ(m.Day(), 28);

    // Without following, the day column keeps the count it was given.
    DailyPickerModel fixed;
    fixed.SetColumn(0, 1923, 177, 100, 140, u"年");
    fixed.SetColumn(1, 1, 12, 0, 140, u"月");
    fixed.SetColumn(2, 1, 31, 30, 140, u"日");
    fixed.Prepare();
    fixed.Column(1).SetIndex(1);
    fixed.OnColumnSettled(1);
    EXPECT_EQ(fixed.Column(2).Count(), 31);
}

TEST(DailyPickerModel, HiddenYearStillCarriesItsValue) {
    DailyPickerModel m;
    m.SetColumn(0, 1923, 177, 2026 - 1923, 0, u"年");
    m.SetColumn(1, 1, 12, 7, 210, u"月");
    m.SetColumn(2, 1, 31, 14, 210, u"日");
    m.SetFollowMonth(true);
    m.Prepare();
    EXPECT_EQ(m.ColumnWidth(0), 0);
    EXPECT_EQ(m.Year(), 2026);
    EXPECT_EQ(m.Month(), 8);
    EXPECT_EQ(m.Day(), 15);
    EXPECT_EQ(m.EntryText(1, 7), u"8月");
}

TEST(DailyPickerModel, AbsurdColumnsStayWithinRange) {
    DailyPickerModel m;
    m.SetColumn(0, INT_MAX - 2, INT_MAX, INT_MAX, 140, u"年");
    m.SetColumn(1, -5, -3, 7, 140, u"月");  // count below 1: one entry
    m.SetColumn(2, 1, 0, -100, 140, u"日");
    m.SetFollowMonth(true);
    m.Prepare();
    EXPECT_EQ(m.Column(0).Count(), DailyPickerModel::kMaxEntries);
    EXPECT_EQ(m.Year(), INT_MAX);  // first + index saturates
    EXPECT_EQ(m.Month(), -5);
    EXPECT_EQ(m.Column(2).Count(), 31);  // MaxDaysInMonth clamps the month
    EXPECT_EQ(m.EntryText(0, m.Column(0).Index()), u"2147483647年");

    // A valid start day with a year outside its column walks the years near
    // the int range, and a start index near INT_MAX names no day.
    const struct {
        const char* name;
        int firstYear, yearIndex, month, dayIndex;
        int expectDay;
    } kEdges[] = {
        {"years near INT_MAX", INT_MAX - 2, INT_MAX, 2, 28, 29},
        {"years near INT_MIN", INT_MIN, -5, 2, 28, 29},
        {"day index INT_MAX", 1923, 100, 3, INT_MAX, 31},
        {"day index INT_MIN", 1923, -1923, 3, INT_MIN, 1},
    };
    for (const auto& c : kEdges) {
        SCOPED_TRACE(c.name);
        DailyPickerModel e;
        e.SetColumn(0, c.firstYear, 177, c.yearIndex, 140, u"年");
        e.SetColumn(1, 1, 12, c.month - 1, 140, u"月");
        e.SetColumn(2, 1, 31, c.dayIndex, 140, u"日");
        e.SetFollowMonth(true);
        e.Prepare();
        EXPECT_EQ(e.Month(), c.month);
        EXPECT_LE(e.Day(), MaxDaysInMonth(e.Month(), e.Year()));
        EXPECT_EQ(e.Day(), std::min(c.expectDay, MaxDaysInMonth(e.Month(), e.Year())));
    }
}

TEST(DailyPickerModel, SingleColumnModes) {
    const struct {
        const char* name;
        int setting;
        int start;
        const char16_t* unit;
        int count, index;
        const char16_t* text;
    } kCases[] = {
        {"weekday sunday", 9, 6, u"周", 7, 6, u"周日"},
        {"weekday new (-1)", 9, -1, u"周", 7, 0, u"周一"},
        {"weekday too big", 9, 40, u"周", 7, 6, u"周日"},
        {"day of month 15", 33, 14, u"号", 31, 14, u"15号"},
        {"day of month new", 33, -1, u"号", 31, 0, u"1号"},
        {"day of month 31", 33, 30, u"号", 31, 30, u"31号"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        DailyPickerModel m;
        m.SetSingleColumn(c.setting, c.start, 420, c.unit);
        m.Prepare();
        EXPECT_EQ(m.GetMode(), DailyPickerModel::Mode::kSingleColumn);
        EXPECT_EQ(m.ColumnCount(), 1);
        EXPECT_EQ(m.Column(0).Count(), c.count);
        EXPECT_EQ(m.SingleIndex(), c.index);
        EXPECT_EQ(m.EntryText(0, m.SingleIndex()), c.text);
    }
}

}  // namespace
