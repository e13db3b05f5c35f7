// The calendars the edit window's date picker offers besides the plain
// Gregorian one: lunar years with their months (the leap month in its
// place) and days, and month-and-day without a year.
#pragma once
#include <string>

#include "platform/kv/controls/model/DailyPickerModel.h"

namespace editor {

// Lunar years of the engine's range (calendar::kFirstYear..kLastYear) with
// Gan-Zhi and zodiac ("1955乙未羊"), their months by name ("正月" .. "腊月",
// "闰四月" in its place) and the days of each month ("初一" .. "廿九" or
// "三十"). Without a year every year is the same twelve months of 30 days.
// The header reads the lunar date ("2020年闰四月初一"); the note under it the
// Gregorian day it falls on and, for a leap month, that it is kept as its
// month number (the list file has no leap flag).
class LunarPickerCalendar : public kv::controls::PickerCalendar {
public:
    explicit LunarPickerCalendar(bool withYear) : withYear_(withYear) {}

    int MonthCount(int year) const override;
    int DayCount(int year, int monthPosition) const override;
    int MatchMonth(int fromYear, int monthPosition, int toYear) const override;
    std::u16string YearText(int year) const override;
    std::u16string MonthText(int year, int monthPosition) const override;
    std::u16string DayText(int day) const override;
    std::u16string HeaderText(int year, int monthPosition, int day) const override;
    std::u16string NoteText(int year, int monthPosition, int day) const override;

    // Month number (1..12) and leap flag of a month position (1-based) of a
    // lunar year; position p of a year without year, or outside the range,
    // is month p.
    void MonthAt(int year, int position, int* month, bool* leap) const;
    // The position of a month (the regular one when `leap` is false or the
    // year has no such leap month).
    int PositionOf(int year, int month, bool leap) const;

private:
    bool InRange(int year) const;
    bool withYear_;
};

// The Gregorian date of a lunar date (position within the lunar year as
// above); false outside the engine's range or for a day past its month.
bool LunarToGregorian(int year, int monthPosition, int day, int* gYear, int* gMonth, int* gDay);

// Month and day without a year, Gregorian: twelve months, February with 29
// days (a birthday or a festival on 29 February can be entered).
class GregorianNoYearCalendar : public kv::controls::PickerCalendar {
public:
    int MonthCount(int) const override { return 12; }
    int DayCount(int year, int monthPosition) const override;
    int MatchMonth(int, int monthPosition, int) const override { return monthPosition; }
    std::u16string YearText(int year) const override;
    std::u16string MonthText(int year, int monthPosition) const override;
    std::u16string DayText(int day) const override;
    std::u16string HeaderText(int year, int monthPosition, int day) const override;
    std::u16string NoteText(int, int, int) const override { return std::u16string(); }
};

}  // namespace editor
