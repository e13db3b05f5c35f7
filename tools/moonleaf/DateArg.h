// Parsing of the date arguments of the moonleaf commands.
#pragma once
#include <cstdint>
#include <ctime>

#include "calendar/SolarDate.h"

namespace moonleaf {

// Parses a strict "YYYY-MM-DD" (four-digit year 0001..9999, two-digit month
// and day) naming a real Gregorian date. On success fills *date (weekday from
// WeekdayOf) and returns true; otherwise leaves *date alone.
inline bool ParseDateArg(const char* text, SolarDate* date) {
    if (!text) return false;
    int32_t v[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    const char* p = text;
    for (int part = 0; part < 3; ++part) {
        if (part > 0 && *p++ != '-') return false;
        for (int i = 0; i < widths[part]; ++i, ++p) {
            if (*p < '0' || *p > '9') return false;
            v[part] = v[part] * 10 + (*p - '0');
        }
    }
    if (*p != '\0' || !calendar::IsValidSolarDate(v[0], v[1], v[2])) return false;
    *date = {v[0], v[1], v[2], WeekdayOf(v[0], v[1], v[2])};
    return true;
}

// Today's local date from the system clock.
inline SolarDate TodayDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int32_t y = local.tm_year + 1900, m = local.tm_mon + 1, d = local.tm_mday;
    return {y, m, d, WeekdayOf(y, m, d)};
}

}  // namespace moonleaf
