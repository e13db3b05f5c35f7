/*
 * Expands the generated instant tables into dated Beijing-time instants. Solar terms come from a
 * per-month day-offset byte plus a per-term minute cell. New moons come from a table of minute
 * counts since kTermFirstYear-01-01, found by binary search and turned back into calendar dates.
 * Years outside the tables return nothing.
 */
#include "calendar/Instants.h"

#include <algorithm>

#include "calendar/InstantTables.h"
#include "calendar/LunarTables.h"

namespace calendar {
namespace {

// A new-moon cell keeps its doubt flag outside this mask; lower_bound relies on the masked minute
// counts rising through the table.
constexpr uint32_t kMinuteMask = ~kNewMoonDoubt;

// Minutes from kTermFirstYear-01-01 00:00 to `year`-01-01 00:00.
uint32_t MinutesToYear(int32_t year) {
    const int32_t days = DayNumber({year, 1, 1, 0}) - DayNumber({kTermFirstYear, 1, 1, 0});
    return static_cast<uint32_t>(days) * 1440u;
}

// The Gregorian date of day number `n` (0001-01-01 = 1), within the table's
// years: start from January 1 of the estimated year and correct by one.
SolarDate DateOfDayNumber(int32_t n) {
    // Estimates the year at 146097 days per 400 years; the estimate can be a year off, which the
    // two loops correct.
    int32_t y = static_cast<int32_t>((static_cast<int64_t>(n) * 400) / 146097) + 1;
    while (DayNumber({y, 1, 1, 0}) > n) --y;
    while (DayNumber({y + 1, 1, 1, 0}) <= n) ++y;
    int32_t rest = n - DayNumber({y, 1, 1, 0});  // 0..365
    int32_t m = 1;
    while (rest >= MonthLength(y, m)) rest -= MonthLength(y, m++);
    return {y, m, rest + 1, WeekdayOf(y, m, rest + 1)};
}

}  // namespace

bool SolarTermInstants(int32_t year, Instant terms[24]) {
    if (year < kTermFirstYear || year > kTermLastYear) return false;
    const int32_t row = year - kTermFirstYear;
    for (int32_t i = 0; i < 24; ++i) {
        const int32_t month = i / 2 + 1;
        const uint8_t b = SolarTermTable[row * 12 + month - 1];
        // Even-numbered terms fall on or before the 15th and odd ones after: the high nibble
        // counts back from 15, the low nibble forward.
        const int32_t day = i % 2 == 0 ? 15 - (b >> 4) : 15 + (b & 0xF);
        const uint16_t cell = TermMinuteTable[row * 24 + i];
        const int32_t minutes = cell & ~kTermDoubt;  // 0..1439
        terms[i] = {{year, month, day, WeekdayOf(year, month, day)}, minutes / 60, minutes % 60,
                    (cell & kTermDoubt) != 0};
    }
    return true;
}

int32_t NewMoonInstants(int32_t year, Instant moons[13]) {
    if (year < kTermFirstYear || year > kTermLastYear) return 0;
    const uint32_t from = MinutesToYear(year), to = MinutesToYear(year + 1);
    const auto byMinute = [](uint32_t cell, uint32_t minute) { return (cell & kMinuteMask) < minute; };
    const uint32_t* first = std::lower_bound(NewMoonTable, NewMoonTable + kNewMoonCount, from, byMinute);
    const uint32_t* last = std::lower_bound(first, NewMoonTable + kNewMoonCount, to, byMinute);
    const int32_t epochDay = DayNumber({kTermFirstYear, 1, 1, 0});
    int32_t count = 0;
    for (const uint32_t* p = first; p != last && count < 13; ++p, ++count) {
        const uint32_t minutes = *p & kMinuteMask;
        // The minute count splits into whole days since the epoch and the minute within that
        // Beijing day.
        const int32_t inDay = static_cast<int32_t>(minutes % 1440);
        moons[count] = {DateOfDayNumber(epochDay + static_cast<int32_t>(minutes / 1440)), inDay / 60,
                        inDay % 60, (*p & kNewMoonDoubt) != 0};
    }
    return count;
}

}  // namespace calendar
