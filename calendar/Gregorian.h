// The Gregorian leap-year rule and month lengths, once: the engine, the
// device clock and the date picker use them. constexpr and header only, so
// code outside the engine includes them without linking it. Proleptic for
// every year, 0 and negative ones included (the remainders are 0 exactly for
// multiples, also below 0).
#pragma once
#include <cstdint>

namespace calendar {

// Month lengths, January first; February is 28 here and 29 in leap years.
constexpr uint8_t MonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Gregorian leap-year rule, applied to every year (no Julian exception).
constexpr bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Length of `month` (1..12) of `year`, leap Februaries included; 0 for a
// month outside 1..12.
constexpr int32_t MonthLength(int64_t year, int32_t month) {
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : MonthLengths[month - 1];
}

static_assert(MonthLength(2000, 2) == 29 && MonthLength(1900, 2) == 28 && MonthLength(2024, 2) == 29 &&
                  MonthLength(-4, 2) == 29 && MonthLength(2023, 13) == 0,
              "Gregorian leap years: every 4th, not every 100th, every 400th");

}  // namespace calendar
