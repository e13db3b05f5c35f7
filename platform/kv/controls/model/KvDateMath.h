// Day counts for the wheel date picker. Proleptic Gregorian for every year,
// including 0 and negative years, so any value a caller hands in has an answer.
#pragma once

// Days in `month` (1-12) of `year`; a month outside 1-12 is clamped into it.
int MaxDaysInMonth(int month, int year);

namespace kvctl {

constexpr bool IsLeapYear(long long year) {
    // Floor-free form: the remainders are 0 exactly for multiples, also below 0.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace kvctl
