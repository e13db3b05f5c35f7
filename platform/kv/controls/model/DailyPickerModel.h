// The column model of the wheel date picker (KvSetDaily), without drawing.
//
// Three-column mode: column 0 year, 1 month, 2 day. Each column has a first
// value, an entry count, a start index, a width (0 = hidden but still
// carrying its value) and a unit shown after each entry. When the day column
// follows (SetFollowMonth), its count is MaxDaysInMonth(month, year) of the
// current month and year entries, and its index is clamped into that count.
//
// Single-column mode: one column of indexes. The setting's bits choose the
// entries: kWeekdays gives Monday..Sunday, kMonthDays the days 1..31.
//
// Every index and count handed in is clamped to a valid entry.
#pragma once

#include <array>
#include <string>

#include "platform/kv/controls/model/WheelColumn.h"

namespace kv::controls {

// A calendar whose months and days are not the Gregorian ones (the lunar
// calendar, or month and day without a year) for the three-column mode.
// The month column's values are then the positions 1..MonthCount(year) of
// the months within the year, the day column's the days 1..DayCount.
class PickerCalendar {
public:
    virtual ~PickerCalendar() = default;
    virtual int MonthCount(int year) const = 0;
    virtual int DayCount(int year, int monthPosition) const = 0;
    // Where the month at `monthPosition` of `fromYear` lies in `toYear` (the
    // month column keeps its month when the year changes).
    virtual int MatchMonth(int fromYear, int monthPosition, int toYear) const = 0;
    virtual std::u16string YearText(int year) const = 0;
    virtual std::u16string MonthText(int year, int monthPosition) const = 0;
    virtual std::u16string DayText(int day) const = 0;
    // The picker's header for the choice, and a second, smaller line under
    // it (may be empty).
    virtual std::u16string HeaderText(int year, int monthPosition, int day) const = 0;
    virtual std::u16string NoteText(int year, int monthPosition, int day) const = 0;
};

class DailyPickerModel {
public:
    // Column settings of the single-column mode.
    static constexpr int kSingleColumn = 0x01;
    static constexpr int kWeekdays = 0x08;
    static constexpr int kMonthDays = 0x20;
    // A column holds at most this many entries (a larger count is cut).
    static constexpr int kMaxEntries = 100000;

    enum class Mode { kThreeColumns, kSingleColumn };

    DailyPickerModel();

    void SetColumn(int column, int firstValue, int count, int startIndex, int width,
                   std::u16string unit);
    void SetSingleColumn(int setting, int startIndex, int width, std::u16string unit);
    void SetFollowMonth(bool follow) { follow_ = follow; }
    // Months and days of another calendar (not owned; null: Gregorian).
    // The month and day columns follow it whatever SetFollowMonth says.
    void SetCalendar(const PickerCalendar* calendar) { calendar_ = calendar; }
    const PickerCalendar* Calendar() const { return calendar_; }

    // Settles the start state before the picker is shown: clamps every
    // index, and in three-column mode with a following day column fits the
    // day count to the start month and year. A year index outside its
    // column moves to the nearest year in which the start day exists, so the
    // start month and day are kept (a stored 29 February stays 29 February).
    void Prepare();

    // Turns the three wheels to these indexes at once, settled as Prepare
    // settles the start indexes (for scripted answers).
    void TurnTo(int yearIndex, int monthIndex, int dayIndex);

    // A column's wheel came to rest on a new index: the day column follows.
    void OnColumnSettled(int column);

    Mode GetMode() const { return mode_; }
    int ColumnCount() const { return mode_ == Mode::kThreeColumns ? 3 : 1; }
    int ColumnWidth(int column) const;
    WheelColumn& Column(int column) { return columns_[Clamp(column)].wheel; }
    const WheelColumn& Column(int column) const { return columns_[Clamp(column)].wheel; }

    // Entry text: the value and the unit ("2026年", "2月"), a weekday in
    // single weekday mode ("周一" with the unit "周"), a day ("31号").
    std::u16string EntryText(int column, int index) const;

    // Values of the current entries (three-column mode).
    int Year() const { return Value(0); }
    int Month() const { return Value(1); }
    int Day() const { return Value(2); }
    // Index of the current entry (single-column mode).
    int SingleIndex() const { return columns_[0].wheel.Index(); }

private:
    struct Column_ {
        int first = 1;
        int width = 0;
        int requested = 0;  // start index as given, before clamping
        std::u16string unit;
        WheelColumn wheel;
    };
    static int Clamp(int column) { return column < 0 ? 0 : column > 2 ? 2 : column; }
    int Value(int column) const;
    void FitDayColumn();

    void FitCalendarColumns(int fromYear);

    Mode mode_ = Mode::kThreeColumns;
    int setting_ = 0;
    bool follow_ = false;
    const PickerCalendar* calendar_ = nullptr;
    int calendarYear_ = 0;  // the year the month column was fitted to
    std::array<Column_, 3> columns_;
};

}  // namespace kv::controls
