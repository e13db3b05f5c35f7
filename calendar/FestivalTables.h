// The fixed public festivals the day's festival line falls back to when the
// user's list has nothing for the day.
#pragma once
#include <cstdint>

namespace calendar {

struct FixedFestival {
    int32_t month;  // Gregorian or lunar, by table
    int32_t day;
    const char16_t* name;
};

}  // namespace calendar

// 13 Gregorian festivals, searched in order; no two share a date.
extern const calendar::FixedFestival SolarFestivalTable[13];
// 7 lunar festivals (regular months only; leap months have none).
extern const calendar::FixedFestival LunarFestivalTable[7];

namespace calendar {

// The name of the first row of `table` on month/day, or null.
template <int N>
const char16_t* FindFixedFestival(const FixedFestival (&table)[N], int32_t month, int32_t day) {
    for (const FixedFestival& row : table)
        if (row.month == month && row.day == day) return row.name;
    return nullptr;
}

}  // namespace calendar
