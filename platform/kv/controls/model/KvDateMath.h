// Day counts for the wheel date picker. Proleptic Gregorian for every year,
// including 0 and negative years (calendar/Gregorian.h), so any value a caller
// hands in has an answer.
#pragma once

// Days in `month` (1-12) of `year`; a month outside 1-12 is clamped into it.
int MaxDaysInMonth(int month, int year);
