#include "calendar/SolarDate.h"

int32_t StepMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

const char16_t* const WeekdayNamesCN[7] = {
    u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六", u"星期日",
};

const char16_t* const WeekdayNamesEN[7] = {
    u"MONDAY", u"TUESDAY", u"WEDNESDAY", u"THURSDAY", u"FRIDAY", u"SATURDAY", u"SUNDAY",
};

bool calendar::IsValidSolarDate(int32_t year, int32_t month, int32_t day) {
    return year >= 1 && day >= 1 && day <= calendar::MonthLength(year, month);
}

int32_t WeekdayIndex(int32_t year, int32_t month, int32_t day) {
    // 64-bit so that any 32-bit input stays defined; for dates from year 1
    // on every term is positive and the result equals the 32-bit formula.
    int64_t m = month;
    int64_t y = year;
    int64_t d = day;
    if (m == 1 || m == 2) {  // January and February count as months 13, 14 of the previous year
        m += 12;
        y -= 1;
    }
    int64_t w;
    if (y < 1752 || (y == 1752 && (m < 9 || (m == 9 && d < 3)))) {
        w = d + 2 * m + 3 * (m + 1) / 5 + y + y / 4 + 5;                     // Julian
    } else {
        w = d + 2 * m + 3 * (m + 1) / 5 + y + y / 4 - y / 100 + y / 400;      // Gregorian
    }
    w %= 7;
    if (w < 0) w += 7;  // only reachable for years before 1
    return static_cast<int32_t>(w);  // 0 = Monday .. 6 = Sunday
}

int32_t WeekdayOf(int32_t year, int32_t month, int32_t day) {
    return WeekdayIndex(year, month, day) + 1;
}

int32_t DayNumber(SolarDate date) {
    // Days before the year: 365 per year plus the Gregorian leap days.
    // Unsigned throughout, as the day number is defined for years from 1 on;
    // any other input wraps instead of overflowing.
    const uint32_t y = static_cast<uint32_t>(date.year) - 1u;
    uint32_t n = 365u * y + y / 4 - y / 100 + y / 400;
    // Months before this one; a month outside 1..12 is capped at the year's
    // twelve months so the table is never read past its end.
    const int32_t before = date.month < 1 ? 0 : (date.month > 13 ? 12 : date.month - 1);
    for (int32_t i = 1; i <= before; ++i) {
        n += (i == 2 && calendar::IsLeapYear(date.year)) ? 29u : calendar::MonthLengths[i - 1];
    }
    n += static_cast<uint32_t>(date.day);
    return static_cast<int32_t>(n);
}

int32_t DaysBetween(SolarDate a, SolarDate b) {
    return static_cast<int32_t>(static_cast<uint32_t>(DayNumber(a)) - static_cast<uint32_t>(DayNumber(b)));
}

void SetFebruaryLength(int32_t year) { StepMonthLengths[1] = calendar::IsLeapYear(year) ? 29 : 28; }

void StepDay(calendar::SystemTime* date, bool backward) {
    // A month outside 1..12 or day 0 has no length to step against; leave the
    // date as it is.
    if (!date || date->month < 1 || date->month > 12 || date->day < 1) return;
    SetFebruaryLength(date->year);
    if (!backward) {
        date->day = static_cast<uint16_t>(date->day + 1);
        if (date->day > StepMonthLengths[date->month - 1]) {
            date->month = static_cast<uint16_t>(date->month + 1);
            date->day = 1;
            if (date->month > 12) {
                date->month = 1;
                date->year = static_cast<uint16_t>(date->year + 1);
            }
        }
    } else {
        date->day = static_cast<uint16_t>(date->day - 1);
        if (date->day == 0) {
            date->month = static_cast<uint16_t>(date->month - 1);
            if (date->month == 0) {
                date->year = static_cast<uint16_t>(date->year - 1);
                SetFebruaryLength(date->year);
                date->month = 12;
            }
            date->day = static_cast<uint16_t>(StepMonthLengths[date->month - 1]);
        }
    }
}
