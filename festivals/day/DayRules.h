// Which birthdays and reminders fall on a day, and the age or day count each
// one shows, under the user's rules for days a year or month lacks and for
// ages (the widget profile's optional [Rules] section). The widget's counts,
// its day menus, `moonleaf day` and the calendar export all ask these
// functions, so they agree on every day.
//
//   MissingDay 0  an entry falls only on its own day (lunar 30 never in a
//                 29-day month, 29 February never in a common year, a
//                 monthly 31st never in a 30-day month)
//   MissingDay 1  an entry whose day the month lacks falls on the month's
//                 last day instead
//   Age 0         nominal age: the shown Gregorian year - birth year + 1
//   Age 1         completed years: by the Gregorian date for a Gregorian
//                 birthday, by lunar years for a lunar one
//
// A birthday whose birth year lies after the day is not due (not yet born);
// one stored without a year (0000) is due every year and has no age. A
// count-down or count-up whose date is not a real Gregorian date (year 0,
// month outside 1..12, a day its month lacks) is never due.
#pragma once
#include <cstdint>
#include <vector>

#include "calendar/LunarDate.h"

class FestivalStore;
struct FestivalRecord;

namespace festivals {

struct DayRules {
    enum MissingDay : int32_t { kOnlyOnTheDay = 0, kLastDayOfMonth = 1 };
    enum AgeStyle : int32_t { kNominalAge = 0, kCompletedYears = 1 };
    MissingDay missingDay = kOnlyOnTheDay;
    AgeStyle age = kNominalAge;

    // The rules as the profile states them: 1 turns a rule on, any other
    // value (or none) keeps the default.
    static DayRules FromValues(int32_t missingDayValue, int32_t ageValue);
};

// One record due on the day and its position among the day's candidates
// (the store's matches before birth-year and date checks), which numbers
// the day menu's items (16 + index), so skipped records leave gaps.
struct DueRecord {
    int index;
    const FestivalRecord* record;
};

// The lunar (lunar = true: on the day's lunar month and day, never in a
// leap month or on an unconverted day) or Gregorian birthdays due on `day`,
// in list order (with MissingDay 1, the moved ones after the day's own).
// `day` must be converted (ToLunar) for lunar birthdays. A null store has
// none. The store's view is left holding the last query.
std::vector<DueRecord> BirthdaysDue(FestivalStore* store, const LunarDate& day, bool lunar, const DayRules& rules);

// The reminders of `reminderKind` (1 weekly, 2 monthly, 3 count-down, 4
// count-up) due on `day`: weekly ones on its weekday, monthly ones on its
// day of the month (MissingDay 1: those on a day the month lacks on its last
// day), count-downs whose date is today or later, count-ups whose date is
// today or earlier.
std::vector<DueRecord> RemindersDue(FestivalStore* store, const LunarDate& day, int32_t reminderKind,
                                    const DayRules& rules);

// The age a birthday due on `day` shows; false for a record without a year.
bool BirthdayAge(const FestivalRecord& record, bool lunar, const LunarDate& day, const DayRules& rules,
                 int32_t* age);

// The days a due count-down has left (>= 0) or a due count-up has run
// (>= 0) on `day`; false for another kind, an impossible date or one not due.
bool ReminderDays(const FestivalRecord& record, const SolarDate& day, int32_t* days);

}  // namespace festivals
