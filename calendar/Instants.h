// Instants of the solar terms and new moons, Beijing time (UTC+8), to the
// minute, from the generated instant tables. An instant flagged doubtful lies
// closer to midnight than the uncertainty of its computation (ephemeris and
// Delta T, see tools/lunartables/README.md): its day is the best computation's
// but another computation may put it on the neighbouring day.
#pragma once
#include <cstdint>

#include "calendar/SolarDate.h"

namespace calendar {

struct Instant {
    SolarDate date;   // Beijing day; weekday from WeekdayOf
    int32_t hour;     // 0..23
    int32_t minute;   // 0..59, rounded down (never crosses into the next day)
    bool doubtful;
};

// The 24 solar terms of Gregorian `year` in order, 小寒 (index 0) .. 冬至
// (23); the name of term i is SolarTermNames[i]. False, with nothing
// written, outside kTermFirstYear..kTermLastYear.
bool SolarTermInstants(int32_t year, Instant terms[24]);

// The new moons whose Beijing day lies in Gregorian `year`, in order;
// returns their number (12 or 13), 0 outside kTermFirstYear..kTermLastYear.
int32_t NewMoonInstants(int32_t year, Instant moons[13]);

}  // namespace calendar
