// The festivals of one day in a given store: the day's Gregorian and lunar
// festival lines, its birthdays and its reminders. The store may be null (no
// list loaded): the lines then fall back to the engine's fixed tables and
// every count is 0.
//
// Every query leaves its answer in the store's view, so a record pointer from
// BirthdayAt or ReminderAt stays valid until the store is cleared, but the
// view only until the next query.
#pragma once
#include <cstdint>

#include "calendar/LunarDate.h"

class FestivalStore;
struct FestivalRecord;

namespace festivals {

class DayFestivals {
public:
    // `date` is read on every query: convert it (ToLunar) before asking for
    // its lunar festivals or lunar birthdays, and keep it alive meanwhile.
    DayFestivals(FestivalStore* store, const LunarDate& date) : store_(store), date_(date) {}

    // Ends a name cut to the room left in a festival line.
    static constexpr char16_t kCutMark = u'\u2026';  // …

    // The user's festivals of the day, then its holidays, at most `maxNames`
    // of them, each as a space and the name, into `buffer` of `capacity`
    // units (terminator included). A name longer than the room left is cut
    // and ends with kCutMark, and no name follows it; a user's name is never
    // replaced by the fixed table's, whose name comes only when the user has
    // none for the day. False when nothing was written. A lunar line is
    // never found in a leap month nor for an unconverted date.
    bool SolarFestivalText(char16_t* buffer, int capacity, int maxNames) const;
    bool LunarFestivalText(char16_t* buffer, int capacity, int maxNames) const;

    // Birthdays on the day (lunar: on its lunar month and day, none in a leap
    // month or for an unconverted date) and the index-th of them, or null.
    int BirthdayCount(bool lunar) const;
    const FestivalRecord* BirthdayAt(int index, bool lunar) const;
    // Reminders of `reminderKind` due on the day (weekly: its weekday,
    // monthly: its day of the month, count-down and count-up: all) and the
    // index-th of them, or null.
    int ReminderCount(int32_t reminderKind) const;
    const FestivalRecord* ReminderAt(int index, int32_t reminderKind) const;

private:
    FestivalStore* store_;
    const LunarDate& date_;
};

}  // namespace festivals
