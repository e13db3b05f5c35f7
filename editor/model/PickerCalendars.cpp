/*
 * Supplies the date picker's calendar callbacks for lunar dates and for Gregorian month-and-day
 * without a year. LunarPickerCalendar reads each year's month lengths and leap month through
 * MonthsOf, and it maps between a 1-based month position and a (month, leap) pair with MonthAt and
 * PositionOf. MatchMonth uses that pair to carry a selection into another year. Without a year, or
 * outside the table's range, the calendar falls back to fixed twelve months of 30 days.
 * LunarToGregorian sums the month lengths up to a date and converts the day count with
 * CivilFromDayNumber.
 */
#include "editor/model/PickerCalendars.h"

#include <algorithm>

#include "calendar/LunarDate.h"
#include "calendar/LunarTables.h"
#include "calendar/SolarDate.h"
#include "platform/kv/base/KvText.h"
#include "platform/kv/controls/model/KvDateMath.h"

namespace editor {

namespace {

// Month lengths of a lunar year in year order (13th 0 without leap month)
// and its leap month (0 for none).
struct LunarYearMonths {
    uint8_t days[13] = {};
    int leap = 0;
    int count = 12;
};

LunarYearMonths MonthsOf(int year) {
    LunarYearMonths m;
    // The year is used unchecked as a table index, so callers check the range first. The low four
    // bits of the word give the leap month.
    const uint32_t word = LunarYearTable[year - calendar::kFirstYear];
    calendar::MonthLengthsOfWord(word, m.days);
    m.leap = static_cast<int>(word & 0xF);
    m.count = m.leap ? 13 : 12;
    return m;
}

// Gregorian date of a day number (DayNumber's count: 0001-01-01 is 1).
void CivilFromDayNumber(int32_t n, int* y, int* m, int* d) {
    // Days since 0000-03-01 in the proleptic Gregorian calendar.
    const int64_t z = static_cast<int64_t>(n) + 305;  // 0001-01-01 is day 306 of year 0 (from 03-01)
    // The calculation works in 400-year eras of 146097 days, with years starting on 1 March.
    // Example: n = 1 gives z = 306, era 0, yoe 0, doy 306 and mp 10, so d = 306 − 306 + 1 = 1, m =
    // 10 − 9 = 1 and y = 0 + 1, which is 0001-01-01. The z − 146096 term makes the division round
    // toward minus infinity for negative z.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;                                    // [0, 146096]
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);             // [0, 365]
    const int64_t mp = (5 * doy + 2) / 153;                                  // [0, 11], March first
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yoe + era * 400 + (*m <= 2 ? 1 : 0));
}

}  // namespace

bool LunarPickerCalendar::InRange(int year) const {
    // A calendar built without a year treats every year as out of range, so all of its answers use
    // the fixed 12×30 layout.
    return withYear_ && year >= calendar::kFirstYear && year <= calendar::kLastYear;
}

int LunarPickerCalendar::MonthCount(int year) const { return InRange(year) ? MonthsOf(year).count : 12; }

int LunarPickerCalendar::DayCount(int year, int monthPosition) const {
    if (!InRange(year)) return 30;
    const LunarYearMonths m = MonthsOf(year);
    // Out-of-range positions are clamped rather than rejected, so a stale position from another
    // year still gets a day count.
    const int p = std::clamp(monthPosition, 1, m.count);
    return m.days[p - 1];
}

void LunarPickerCalendar::MonthAt(int year, int position, int* month, bool* leap) const {
    *leap = false;
    if (!InRange(year)) {
        *month = std::clamp(position, 1, 12);
        return;
    }
    const LunarYearMonths m = MonthsOf(year);
    // Example for a year with leap month 4: positions 1..4 give months 1..4, position 5 gives leap
    // 4, and position 6 gives month 5.
    const int p = std::clamp(position, 1, m.count);
    // Positions 1..L are months 1..L, L + 1 the leap month L, later ones one up.
    if (m.leap && p == m.leap + 1) {
        *month = m.leap;
        *leap = true;
    } else {
        *month = (m.leap && p > m.leap + 1) ? p - 1 : p;
    }
}

int LunarPickerCalendar::PositionOf(int year, int month, bool leap) const {
    month = std::clamp(month, 1, 12);
    if (!InRange(year)) return month;
    const LunarYearMonths m = MonthsOf(year);
    // Continuing the leap-4 example: month 3 stays at 3, regular month 4 is 4, leap 4 is 5, and
    // month 5 is 6. A leap flag for a month that is not this year's leap month is ignored.
    if (!m.leap || month < m.leap) return month;
    if (month == m.leap) return leap ? month + 1 : month;
    return month + 1;
}

int LunarPickerCalendar::MatchMonth(int fromYear, int monthPosition, int toYear) const {
    int month = 1;
    bool leap = false;
    MonthAt(fromYear, monthPosition, &month, &leap);
    // Carries a selection across years by month and leap flag. Leap 4 at position 5 moves to
    // position 4 in a year without that leap month.
    return PositionOf(toYear, month, leap);
}

std::u16string LunarPickerCalendar::YearText(int year) const {
    if (!InRange(year)) return kv::text::Format(u"%d", {year});
    // The +60 keeps the remainder non-negative. For 1955 the index is 31, which gives stem index 1
    // and branch and zodiac index 1955 → 7.
    const int k = ((year - 4) % 60 + 60) % 60;
    return kv::text::Format(u"%d%s%s%s", {year, HeavenlyStems[k % 10], EarthlyBranches[k % 12], ZodiacNames[k % 12]});
}

std::u16string LunarPickerCalendar::MonthText(int year, int monthPosition) const {
    int month = 1;
    bool leap = false;
    MonthAt(year, monthPosition, &month, &leap);
    return std::u16string(leap ? u"闰" : u"") + LunarMonthNames[month - 1];
}

std::u16string LunarPickerCalendar::DayText(int day) const { return LunarDayNames[std::clamp(day, 1, 30) - 1]; }

std::u16string LunarPickerCalendar::HeaderText(int year, int monthPosition, int day) const {
    std::u16string text = withYear_ ? kv::text::Format(u"%d年", {year}) : std::u16string();
    return text + MonthText(year, monthPosition) + DayText(day);
}

std::u16string LunarPickerCalendar::NoteText(int year, int monthPosition, int day) const {
    if (!withYear_) return u"不记年份，每月可选到三十";
    std::u16string note;
    int gy = 0, gm = 0, gd = 0;
    // The note stays empty when conversion fails, but a leap month still adds its own sentence.
    if (LunarToGregorian(year, monthPosition, day, &gy, &gm, &gd))
        note = kv::text::Format(u"公历%d年%d月%d日", {gy, gm, gd});
    int month = 1;
    bool leap = false;
    MonthAt(year, monthPosition, &month, &leap);
    if (leap) note += kv::text::Format(u"，闰月按%s保存", {LunarMonthNames[month - 1]});
    return note;
}

bool LunarToGregorian(int year, int monthPosition, int day, int* gYear, int* gMonth, int* gDay) {
    if (year < calendar::kFirstYear || year > calendar::kLastYear) return false;
    const LunarYearMonths m = MonthsOf(year);
    if (monthPosition < 1 || monthPosition > m.count || day < 1 || day > m.days[monthPosition - 1]) return false;
    // Days from 正月初一 of the first lunar year (LunarDate::kFirstDate).
    int32_t offset = 0;
    // Every call sums all full years from kFirstYear, so the cost grows with the distance from the
    // first year.
    for (int y = calendar::kFirstYear; y < year; ++y) {
        const LunarYearMonths before = MonthsOf(y);
        for (int i = 0; i < before.count; ++i) offset += before.days[i];
    }
    for (int i = 0; i < monthPosition - 1; ++i) offset += m.days[i];
    offset += day - 1;
    CivilFromDayNumber(DayNumber(LunarDate::kFirstDate) + offset, gYear, gMonth, gDay);
    return true;
}

// The year argument is ignored, and 2000 is passed so that February always has 29 days.
int GregorianNoYearCalendar::DayCount(int, int monthPosition) const {
    // A leap year: 29 February exists.
    return MaxDaysInMonth(std::clamp(monthPosition, 1, 12), 2000);
}

std::u16string GregorianNoYearCalendar::YearText(int year) const { return kv::text::Format(u"%d年", {year}); }

std::u16string GregorianNoYearCalendar::MonthText(int, int monthPosition) const {
    return kv::text::Format(u"%d月", {monthPosition});
}

std::u16string GregorianNoYearCalendar::DayText(int day) const { return kv::text::Format(u"%d日", {day}); }

std::u16string GregorianNoYearCalendar::HeaderText(int, int monthPosition, int day) const {
    return kv::text::Format(u"%d月%d日", {monthPosition, day});
}

}  // namespace editor
