/*
 * Turns one Gregorian day into the entries the widget shows for it, each tied to the user's record
 * or, for built-in names and solar terms, to none. Compute asks the widget's day model for the
 * day's view, then matches its two festival lines against the store's date queries with
 * ShownInLine, and reads the birthday and reminder menus through BuildDayMenu. Count-downs and
 * count-ups are kept out of Compute and gathered over a date range by DatedReminders. Because the
 * store's date query refills one shared view, each query's results are copied out before the next
 * query runs.
 */
#include "export/DaySource.h"

#include <map>

#include "calendar/LunarDate.h"
#include "festivals/FestivalRecord.h"
#include "festivals/FestivalStore.h"
#include "festivals/day/DayFestivals.h"
#include "widget/model/DayModel.h"

namespace calexport {

namespace {

// The festival store's records of `kinds` on first/second, in query order.
std::vector<const FestivalRecord*> Candidates(FestivalStore* store, int32_t first, int32_t second,
                                              std::initializer_list<int32_t> kinds) {
    // ViewDate replaces the store's view on every call, so each kind's matches are copied here
    // before the next kind is queried; reminder kind 0 is passed because none of these kinds is a
    // reminder.
    std::vector<const FestivalRecord*> out;
    for (int32_t kind : kinds) {
        store->ViewDate(first, second, kind, 0);
        for (unsigned i = 0; i < store->ViewCount(); ++i) out.push_back(store->ViewAt(i));
    }
    return out;
}

// Lunar, LunarHoliday and Solar map one to one; any other kind, SolarHoliday included, becomes
// SolarHoliday.
EventKind KindOf(const FestivalRecord& r) {
    switch (r.kind) {
        case Lunar: return EventKind::LunarFestival;
        case LunarHoliday: return EventKind::LunarHoliday;
        case Solar: return EventKind::SolarFestival;
        default: return EventKind::SolarHoliday;
    }
}

bool SameDay(const FestivalRecord& r, const SolarDate& d) {
    return r.year == d.year && r.month == d.month && r.day == d.day;
}

}  // namespace

// pos always points at the space that must open the next shown name. For example, with line " A B"
// and candidates A, X, B: A matches and pos becomes 2, X does not match " X" and is skipped, and B
// matches up to the line's end.
std::vector<const FestivalRecord*> ShownInLine(std::u16string_view line,
                                               const std::vector<const FestivalRecord*>& candidates) {
    std::vector<const FestivalRecord*> shown;
    size_t pos = 0;
    for (const FestivalRecord* r : candidates) {
        const char16_t* name = r->name.Get();
        // A record without a name can never appear in a line, so it is skipped without moving pos.
        if (!name) continue;
        const std::u16string_view n(name);
        // Once pos has reached the line's end, every remaining candidate is skipped.
        if (pos >= line.size() || line[pos] != u' ') continue;
        // The line's last name may be cut short and end with the cut mark.
        const std::u16string_view rest = line.substr(pos + 1);
        // The cut case is tried before the full match, and it needs the kept part to be strictly
        // shorter than the name. For example, a name "ABCD" and a rest of "AB" followed by the cut
        // mark give 2 < 4 and equal prefixes. The cut name is always the line's last, so the walk
        // stops there.
        if (!rest.empty() && rest.back() == festivals::DayFestivals::kCutMark && rest.size() - 1 < n.size() &&
            n.substr(0, rest.size() - 1) == rest.substr(0, rest.size() - 1)) {
            shown.push_back(r);
            break;
        }
        // A full match must also end at the line's end or at a space, so a name cannot match as
        // the prefix of a longer one.
        if (pos + 1 + n.size() > line.size() || line.substr(pos + 1, n.size()) != n) continue;
        const size_t end = pos + 1 + n.size();
        if (end != line.size() && line[end] != u' ') continue;
        shown.push_back(r);
        pos = end;
    }
    return shown;
}

// Clears out before filling it, so a reused DayEntries never keeps a previous day's entries.
void DaySource::Compute(const SolarDate& day, bool builtin, DayEntries* out) {
    out->items.clear();
    // Count-downs and count-ups are placed by DatedReminders; their icons
    // need not be counted here.
    widget::day::DayStyle style;
    style.rules = rules_;
    style.iconShown[widget::day::kCountDownIcon] = false;
    style.iconShown[widget::day::kCountUpIcon] = false;
    // The view is computed before any entry is added; its line texts and icon counts decide
    // everything that follows.
    const widget::day::DayView view = widget::day::ComputeDay(store_, day.year, day.month, day.day, style);

    // The lunar date gives the month and day the lunar festival candidates are looked up by.
    LunarDate lunar(day.year, day.month, day.day);
    lunar.ToLunar();
    auto add = [&](const FestivalRecord* r, EventKind kind, std::u16string text) {
        out->items.push_back(DayEntry{r, kind, std::move(text), day});
    };

    // The two festival lines: the user's records the line shows, else the
    // built-in name it fell back to.
    auto line = [&](const std::u16string& text, std::vector<const FestivalRecord*> candidates, EventKind builtinKind) {
        // An empty line adds nothing, not even the built-in fallback.
        if (text.empty()) return;
        const std::vector<const FestivalRecord*> shown = ShownInLine(text, candidates);
        for (const FestivalRecord* r : shown) add(r, KindOf(*r), r->name.Get());
        // The fallback is used only when none of the user's records is found in the line;
        // substr(1) drops the space that leads the line.
        if (shown.empty() && builtin) add(nullptr, builtinKind, text.substr(1));
    };
    // Without a store, both lines are still read when builtin is set, but with no candidates, so
    // all they can add is their built-in names.
    if (store_) {
        line(view.text[widget::day::kLunarHoliday], Candidates(store_, day.month, day.day, {Solar, SolarHoliday}),
             EventKind::BuiltinSolarFestival);
        // The lunar line is read only when the conversion succeeded, since its candidates need the
        // lunar month and day.
        if (lunar.IsConverted())
            line(view.text[widget::day::kSolarHoliday],
                 Candidates(store_, lunar.lunarMonth, lunar.lunarDay, {Lunar, LunarHoliday}),
                 EventKind::BuiltinLunarFestival);
    } else if (builtin) {
        line(view.text[widget::day::kLunarHoliday], {}, EventKind::BuiltinSolarFestival);
        line(view.text[widget::day::kSolarHoliday], {}, EventKind::BuiltinLunarFestival);
    }

    // The day menus of the birthday and reminder icons, each entry with its
    // record.
    static const struct {
        int icon;
        EventKind kind;
    } kMenus[] = {
        {widget::day::kLunarBirthdayIcon, EventKind::LunarBirthday},
        {widget::day::kSolarBirthdayIcon, EventKind::SolarBirthday},
        {widget::day::kWeeklyReminderIcon, EventKind::WeeklyReminder},
        {widget::day::kMonthlyReminderIcon, EventKind::MonthlyReminder},
    };
    for (const auto& m : kMenus) {
        // A menu is built only for an icon the view counted on this day, and only when a store is
        // present.
        if (view.iconCount[m.icon] < 1 || !store_) continue;
        widget::day::DayMenu menu;
        widget::day::BuildDayMenu(store_, m.icon, day.year, day.month, day.day, rules_, &menu);
        // Menu items without a record add nothing, so every menu entry here carries its record.
        for (const widget::day::DayMenuItem& item : menu.items)
            if (item.record) add(item.record, m.kind, item.text);
    }

    if (builtin) {
        // A day is a solar term only when it equals the day of the first or second term of the
        // pair; both may be added.
        if (const SolarTermPair* t = lunar.SolarTerms()) {
            if (t->firstName && static_cast<int32_t>(t->firstDay) == day.day) add(nullptr, EventKind::SolarTerm, t->firstName);
            if (t->secondName && static_cast<int32_t>(t->secondDay) == day.day) add(nullptr, EventKind::SolarTerm, t->secondName);
        }
    }
}

// The result is empty without a store; otherwise its entries come in ascending day order, because
// the map's key orders them.
std::vector<DayEntry> DaySource::DatedReminders(const SolarDate& first, const SolarDate& last) {
    std::vector<DayEntry> out;
    if (!store_) return out;
    // The days on which some count-down ends or some count-up starts.
    std::map<int32_t, SolarDate> days;
    for (unsigned i = 0; i < store_->ListCount(SolarRemind); ++i) {
        const FestivalRecord* r = store_->ListAt(SolarRemind, i);
        // Deleted records and every reminder other than a count-down or count-up are skipped;
        // invalid dates are dropped on the next line.
        if (r->deleted || (r->reminderKind != CountDown && r->reminderKind != CountUp)) continue;
        if (!calendar::IsValidSolarDate(r->year, r->month, r->day)) continue;
        const SolarDate d{r->year, r->month, r->day, WeekdayOf(r->year, r->month, r->day)};
        if (DaysBetween(d, first) < 0 || DaysBetween(last, d) < 0) continue;
        // Keying by day number merges records that share a date, so each day's menus are built
        // only once.
        days.emplace(DayNumber(d), d);
    }
    for (const auto& [key, d] : days) {
        for (const int icon : {widget::day::kCountDownIcon, widget::day::kCountUpIcon}) {
            widget::day::DayMenu menu;
            widget::day::BuildDayMenu(store_, icon, d.year, d.month, d.day, rules_, &menu);
            for (const widget::day::DayMenuItem& item : menu.items) {
                const FestivalRecord* r = item.record;
                // A day's menu may list records whose own date is elsewhere; only a record dated
                // on that day is kept, so each record appears on its target or start day.
                if (r && SameDay(*r, d))
                    out.push_back(DayEntry{r, icon == widget::day::kCountDownIcon ? EventKind::CountDown : EventKind::CountUp,
                                           item.text, d});
            }
        }
    }
    return out;
}

}  // namespace calexport
