// The engine's tables: lunar years kFirstYear..kLastYear, solar-term days of
// the Gregorian years kTermFirstYear..kTermLastYear, and the names of lunar months, days, stems, branches, animals and terms.
#pragma once
#include <cstdint>

#include "calendar/LunarYearTable.h"

namespace calendar {

// The engine's range. The lunar table covers the lunar years
// kFirstYear..kLastYear; the last one ends in January of kLastYear + 1, so the
// solar-term table runs one Gregorian year further and every convertible day
// has its month's terms. Everything that knows where the calendar ends
// (conversion, out-of-range rule, year walk, widget, editor, moonleaf) follows
// these constants and LunarDate::kFirstDate / kLastDate.
constexpr int32_t kFirstYear = 1900;
constexpr int32_t kLastYear = 2100;
constexpr int32_t kYearCount = kLastYear - kFirstYear + 1;
constexpr int32_t kTermFirstYear = kFirstYear;
constexpr int32_t kTermLastYear = kLastYear + 1;
constexpr int32_t kTermYearCount = kTermLastYear - kTermFirstYear + 1;

}  // namespace calendar

// One word per lunar year (index year - 1900):
//   bits 0-3   leap month L (0 = none; otherwise it follows month L)
//   bits 4-15  months 1..12, bit 15 = month 1 .. bit 4 = month 12; 1 = 30 days
//   bit  16    length of the leap month; 1 = 30 days
//   bits 17-31 zero
// Defined constexpr in LunarYearTable.h.
static_assert(sizeof(LunarYearTable) / sizeof(LunarYearTable[0]) == calendar::kYearCount);

// 12 bytes per Gregorian year kTermFirstYear..kTermLastYear (row year - 1900, column month - 1):
// high nibble h = first term on day 15 - h, low nibble l = second term on
// day 15 + l.
extern const uint8_t SolarTermTable[calendar::kTermYearCount * 12];

extern const uint8_t LunarMonthLengthByBit[2];   // {29, 30}

namespace calendar {

// Month lengths of one lunar year word in year order: months 1..12, then the
// leap month L moved in after month L (slot L + 1) and the later months one
// slot up; the 13th byte is 0 without a leap month.
void MonthLengthsOfWord(uint32_t word, uint8_t monthDays[13]);

}  // namespace calendar
extern const char16_t* const LunarMonthNames[12];
extern const char16_t* const LunarDayNames[30];
extern const char16_t* const HeavenlyStems[10];
extern const char16_t* const EarthlyBranches[12];
extern const char16_t* const ZodiacNames[12];
extern const char16_t* const SolarTermNames[24];
