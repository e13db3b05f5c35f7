// The festival list as calendar events: for every day of a range, the
// entries the widget shows on that day, turned into all-day events.
//
// Nothing here decides on its own which record falls on which day or what
// its text is. Each day is computed by the widget's day model (its festival
// lines and its day menus), so the export shows exactly what the widget
// shows, leap months, missing days and ages included. What this file adds is
// the grouping:
//   - birthdays, lunar festivals and lunar holidays: one event per day shown
//     (ages change every year, lunar dates move);
//   - Gregorian festivals and holidays, weekly and monthly reminders: one
//     recurring event per record, its rule chosen among a few standard forms
//     so that the rule's days are the days the widget shows it, any day the
//     rule gets wrong listed as an exception (EXDATE) or extra day (RDATE);
//   - count-downs and count-ups: one event on the target or start day, with
//     the text the day menu shows on that day.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/SolarDate.h"
#include "festivals/day/DayRules.h"

class FestivalStore;

namespace calexport {

enum class EventKind {
    LunarBirthday,
    SolarBirthday,
    LunarFestival,
    SolarFestival,
    LunarHoliday,
    SolarHoliday,
    WeeklyReminder,
    MonthlyReminder,
    CountDown,
    CountUp,
    BuiltinLunarFestival,
    BuiltinSolarFestival,
    SolarTerm,
};
// The CATEGORIES value of a kind ("LunarBirthday", ...).
const char* CategoryName(EventKind kind);

struct CalendarEvent {
    std::string uid;          // stable: record content and occurrence
    EventKind kind{};
    std::string summary;      // UTF-8, as the widget shows it
    std::string description;  // UTF-8, the record's other text; may be empty
    SolarDate start{};        // the (first) day, all-day
    int32_t beijingMinute = -1;  // a solar term: its instant on `start`, minutes after
                                 // midnight Beijing time (UTC+8); -1: all-day
    std::string rule;         // RRULE value; empty for a single day
    std::vector<SolarDate> exceptionDays;  // EXDATE: days of the rule not shown
    std::vector<SolarDate> extraDays;      // RDATE: days shown the rule misses
};

struct ExportRange {
    int32_t fromYear = 0;
    int32_t toYear = 0;
    bool builtin = false;  // add the built-in festivals and the solar terms
    festivals::DayRules rules;  // the widget's [Rules], so the days match its own
};

// The days an export covers: fromYear-01-01 .. toYear-12-31 cut to the
// engine's range. False (with a message) when nothing of it is inside.
bool ExportDays(const ExportRange& range, SolarDate* first, SolarDate* last, std::string* error);

// The events of the festival store `store` (null: no list) over the range,
// ordered by first day, then kind, then list order.
bool BuildEvents(FestivalStore* store, const ExportRange& range, std::vector<CalendarEvent>* events,
                 std::string* error);

}  // namespace calexport
