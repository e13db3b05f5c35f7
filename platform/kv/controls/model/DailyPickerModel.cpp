/*
 * Implements the date picker's column model over three WheelColumn wheels. The setters record each
 * column's first value, width, unit and requested start index. Prepare then sizes the month and
 * day wheels, either from a PickerCalendar or, when the day column follows, from MaxDaysInMonth.
 * OnColumnSettled refits after the year or month wheel rests, and TurnTo reuses Prepare for
 * scripted moves.
 */
#include "platform/kv/controls/model/DailyPickerModel.h"

#include <algorithm>
#include <climits>

#include "platform/kv/base/KvText.h"
#include "platform/kv/controls/model/KvDateMath.h"

namespace kv::controls {

namespace {
const char16_t* const kWeekdayNames[7] = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};
}  // namespace

DailyPickerModel::DailyPickerModel() {
    // Each wheel starts with one entry at index 0 until a setter configures it.
    for (auto& c : columns_) c.wheel.Configure(1, 0);
}

void DailyPickerModel::SetColumn(int column, int firstValue, int count, int startIndex,
                                 int width, std::u16string unit) {
    if (column < 0 || column > 2) return;
    // Setting any column switches to three-column mode, even after SetSingleColumn.
    mode_ = Mode::kThreeColumns;
    Column_& c = columns_[column];
    c.first = firstValue;
    c.width = std::max(0, width);
    c.requested = startIndex;
    c.unit = std::move(unit);
    // requested keeps the unclamped start index so Prepare can tell whether the year lay outside
    // its column.
    c.wheel.Configure(std::min(count, kMaxEntries), startIndex);
}

void DailyPickerModel::SetSingleColumn(int setting, int startIndex, int width,
                                       std::u16string unit) {
    mode_ = Mode::kSingleColumn;
    setting_ = setting;
    Column_& c = columns_[0];
    c.first = 1;
    c.width = std::max(0, width);
    c.requested = startIndex;
    c.unit = std::move(unit);
    // The first value is 1, so a weekday or month day index maps to value index + 1.
    c.wheel.Configure((setting & kWeekdays) ? 7 : 31, startIndex);
}

int DailyPickerModel::ColumnWidth(int column) const {
    if (column < 0 || column >= ColumnCount()) return 0;
    return columns_[column].width;
}

int DailyPickerModel::Value(int column) const {
    const Column_& c = columns_[Clamp(column)];
    const long long v = static_cast<long long>(c.first) + c.wheel.Index();
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

void DailyPickerModel::FitDayColumn() {
    columns_[2].wheel.SetCount(MaxDaysInMonth(Month(), Year()));
}

void DailyPickerModel::FitCalendarColumns(int fromYear) {
    WheelColumn& month = columns_[1].wheel;
    const int year = Year();
    // For a new year the calendar maps the month's position into that year; subtracting the first
    // value turns the position into a wheel index.
    const int position = year == fromYear ? Month() : calendar_->MatchMonth(fromYear, Month(), year);
    month.Configure(std::max(1, calendar_->MonthCount(year)), position - columns_[1].first);
    columns_[2].wheel.SetCount(std::max(1, calendar_->DayCount(year, Month())));
    // Recorded so the next refit maps the month from this year.
    calendarYear_ = year;
}

void DailyPickerModel::Prepare() {
    if (mode_ == Mode::kThreeColumns && calendar_) {
        const int year = Year();
        // With a calendar, the month and day wheels are sized from it and follow_ is ignored; the
        // year walk below is skipped.
        columns_[1].wheel.Configure(std::max(1, calendar_->MonthCount(year)), columns_[1].requested);
        columns_[2].wheel.Configure(std::max(1, calendar_->DayCount(year, Month())), columns_[2].requested);
        calendarYear_ = year;
        return;
    }
    if (mode_ != Mode::kThreeColumns || !follow_) return;
    Column_& year = columns_[0];
    // 64-bit: a first value and a start index may each be near the int range.
    const long long wantDay = static_cast<long long>(columns_[2].first) + columns_[2].requested;
    // When the requested index is outside, the wheel already sits at the nearest end.
    const bool yearOutside = year.requested < 0 || year.requested >= year.wheel.Count();
    if (yearOutside && wantDay >= 1 && wantDay <= 31) {
        // Walk inwards from the clamped end until the start day exists in
        // the start month of that year (at most a few steps, for leap days).
        const int step = year.requested < 0 ? 1 : -1;
        int i = year.wheel.Index();
        // Example: the index is past the end, so the wheel sits on the last year with start 29
        // February, and that year is not a leap year. The loop steps back one year per try until
        // February has 29 days. It stops after 8 tries or at the column edge.
        for (int tries = 0; tries < 8; ++tries) {
            year.wheel.SetIndex(i);
            if (MaxDaysInMonth(Month(), Year()) >= wantDay) break;
            const int next = i + step;
            if (next < 0 || next >= year.wheel.Count()) break;
            i = next;
        }
        year.wheel.SetIndex(i);
    }
    // Day count from the start month and year; the start day, clamped into it.
    columns_[2].wheel.Configure(MaxDaysInMonth(Month(), Year()), columns_[2].requested);
}

void DailyPickerModel::TurnTo(int yearIndex, int monthIndex, int dayIndex) {
    if (mode_ != Mode::kThreeColumns) return;
    const int indexes[3] = {yearIndex, monthIndex, dayIndex};
    for (int c = 0; c < 3; ++c) {
        // Overwriting requested lets Prepare treat these as start indexes, including the
        // outside-year walk.
        columns_[c].requested = indexes[c];
        columns_[c].wheel.SetIndex(indexes[c]);
    }
    Prepare();
}

void DailyPickerModel::OnColumnSettled(int column) {
    // Only a settled year or month changes the day count.
    if (mode_ != Mode::kThreeColumns || (column != 0 && column != 1)) return;
    if (calendar_) FitCalendarColumns(calendarYear_);
    else if (follow_) FitDayColumn();
}

std::u16string DailyPickerModel::EntryText(int column, int index) const {
    const Column_& c = columns_[Clamp(column)];
    if (mode_ == Mode::kThreeColumns && calendar_) {
        // The value comes from the given entry index, not the current one, while month text uses
        // the current year.
        const int value = static_cast<int>(std::clamp<long long>(static_cast<long long>(c.first) + index, INT_MIN, INT_MAX));
        switch (Clamp(column)) {
            case 0: return calendar_->YearText(value);
            case 1: return calendar_->MonthText(Year(), value);
            default: return calendar_->DayText(value);
        }
    }
    if (mode_ == Mode::kSingleColumn && (setting_ & kWeekdays)) {
        // The index is clamped to stay inside the name table, and the unit goes before the name
        // rather than after it.
        const int i = std::clamp(index, 0, 6);
        return c.unit + kWeekdayNames[i];
    }
    const long long value = std::clamp<long long>(static_cast<long long>(c.first) + index, INT_MIN, INT_MAX);
    std::u16string text = kv::text::Format(u"%d", {static_cast<int>(value)});
    return text + c.unit;
}

}  // namespace kv::controls
