// The widget's view of a day, as records and texts: which of the user's
// records the widget shows on a day (festival lines, birthday and reminder
// menus) and with which text. Everything comes from the widget's day model
// and the day's festival queries over the store the source is given.
#pragma once
#include <string>
#include <vector>

#include "calendar/SolarDate.h"
#include "export/CalendarEvents.h"
#include "festivals/day/DayRules.h"

struct FestivalRecord;
class FestivalStore;

namespace calexport {

struct DayEntry {
    const FestivalRecord* record = nullptr;  // null for built-in names and solar terms
    EventKind kind{};
    std::u16string text;  // as the widget shows it: a festival's name, a menu entry
    SolarDate day{};
};
struct DayEntries {
    std::vector<DayEntry> items;
};

class DaySource {
public:
    // The days of `store` (null: no list, so only built-in names).
    // The days of `store` under the widget's `rules` (festivals/day/DayRules.h).
    explicit DaySource(FestivalStore* store, const festivals::DayRules& rules = festivals::DayRules{})
        : store_(store), rules_(rules) {}

    // The day's entries in the widget's order: Gregorian festival line, lunar
    // festival line, then the birthday, weekly and monthly menus. With
    // `builtin`, also the built-in festival the line falls back to and the
    // day's solar term. Count-downs and count-ups are left out (see below).
    void Compute(const SolarDate& day, bool builtin, DayEntries* out);

    // Every count-down on its target day and count-up on its start day
    // within first..last, with the text the day menu lists on that day.
    std::vector<DayEntry> DatedReminders(const SolarDate& first, const SolarDate& last);

private:
    FestivalStore* store_ = nullptr;
    festivals::DayRules rules_;
};

// Which of `candidates` a festival line shows. The line holds a space and a
// name for each record it took, in candidate order, so walking the
// candidates against the line finds them; its last name may be cut short and
// end with DayFestivals::kCutMark.
std::vector<const FestivalRecord*> ShownInLine(std::u16string_view line,
                                               const std::vector<const FestivalRecord*>& candidates);

}  // namespace calexport
