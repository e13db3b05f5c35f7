// Gregorian side of the lunar engine: weekdays, day numbers, month lengths,
// stepping a date by one day, and the weekday names the widget shows.
// Pure integer computation on static tables; nothing allocates or fails.
#pragma once
#include <cstdint>

#include "calendar/Gregorian.h"  // IsLeapYear, MonthLength, MonthLengths

// A Gregorian date passed by value. `weekday` is WeekdayOf's numbering
// (1 = Monday .. 7 = Sunday); no arithmetic here reads it.
struct SolarDate {
    int32_t year;
    int32_t month;  // 1..12
    int32_t day;    // 1..31
    int32_t weekday;
};

namespace calendar {

// The platform's SYSTEMTIME layout as far as StepDay uses it: four unsigned
// 16-bit fields in this order.
struct SystemTime {
    uint16_t year;
    uint16_t month;
    uint16_t dayOfWeek;
    uint16_t day;
};
static_assert(sizeof(SystemTime) == 8, "SYSTEMTIME-like layout of four 16-bit fields");

}  // namespace calendar

// Writable month lengths used only by StepDay; only February ever changes
// (SetFebruaryLength). Process-wide, UI thread only.
extern int32_t StepMonthLengths[12];

// Weekday names indexed by WeekdayIndex (0 = Monday).
extern const char16_t* const WeekdayNamesCN[7];
extern const char16_t* const WeekdayNamesEN[7];

namespace calendar {

// True when year/month/day names a real Gregorian day with year >= 1.
bool IsValidSolarDate(int32_t year, int32_t month, int32_t day);

// The Gregorian day after `d`, its weekday (1..7) moved on too.
constexpr SolarDate NextDay(SolarDate d) {
    if (++d.day > MonthLength(d.year, d.month)) {
        d.day = 1;
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    d.weekday = d.weekday % 7 + 1;
    return d;
}
static_assert(NextDay({2024, 2, 28, 3}).day == 29 && NextDay({2023, 12, 31, 7}).year == 2024 &&
              NextDay({2023, 12, 31, 7}).weekday == 1);

}  // namespace calendar

// Weekday, 0 = Monday .. 6 = Sunday; dates before 1752-09-03 use the Julian
// weekday rule, later dates the Gregorian one.
int32_t WeekdayIndex(int32_t year, int32_t month, int32_t day);
// Weekday, 1 = Monday .. 7 = Sunday (WeekdayIndex + 1).
int32_t WeekdayOf(int32_t year, int32_t month, int32_t day);

// Proleptic Gregorian ordinal: 0001-01-01 is day 1, 1900-01-31 is 693626.
int32_t DayNumber(SolarDate date);
// DayNumber(a) - DayNumber(b); positive when a is later.
int32_t DaysBetween(SolarDate a, SolarDate b);

// Sets February of StepMonthLengths to 29 or 28 for `year`.
void SetFebruaryLength(int32_t year);
// Moves the date one day forward or backward in place; year, month and day
// change, dayOfWeek is left as it was.
void StepDay(calendar::SystemTime* date, bool backward);
