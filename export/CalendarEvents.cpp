#include "export/CalendarEvents.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "calendar/LunarDate.h"
#include "export/DaySource.h"
#include "export/Digest.h"
#include "festivals/FestivalRecord.h"
#include "festivals/FestivalStore.h"
#include "platform/kv/base/KvText.h"

namespace calexport {

const char* CategoryName(EventKind kind) {
    switch (kind) {
        case EventKind::LunarBirthday: return "LunarBirthday";
        case EventKind::SolarBirthday: return "SolarBirthday";
        case EventKind::LunarFestival: return "LunarFestival";
        case EventKind::SolarFestival: return "SolarFestival";
        case EventKind::LunarHoliday: return "LunarHoliday";
        case EventKind::SolarHoliday: return "SolarHoliday";
        case EventKind::WeeklyReminder: return "WeeklyReminder";
        case EventKind::MonthlyReminder: return "MonthlyReminder";
        case EventKind::CountDown: return "CountDown";
        case EventKind::CountUp: return "CountUp";
        case EventKind::BuiltinLunarFestival: return "BuiltinLunarFestival";
        case EventKind::BuiltinSolarFestival: return "BuiltinSolarFestival";
        case EventKind::SolarTerm: return "SolarTerm";
    }
    return "";
}

namespace {

std::string U8(std::u16string_view s) { return kvtext::ToUtf8(s); }
std::string U8(const char16_t* s) { return s ? kvtext::ToUtf8(s) : std::string(); }

int32_t DayKey(const SolarDate& d) { return DayNumber(d); }

SolarDate NextDay(SolarDate d) {
    if (++d.day > MonthLength(d.year, d.month)) {
        d.day = 1;
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    d.weekday = d.weekday % 7 + 1;
    return d;
}

std::string DateDigits(const SolarDate& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
    return buf;
}

// What identifies a record: its kind, date fields and name (a reminder, which
// has no name, by its text). Its other text (a birthday's detail, a
// festival's detail) is content: changing it keeps the UID, so a calendar
// updates the event in place.
Digest RecordDigest(const FestivalRecord& r) {
    Digest h;
    h.Add(int64_t{r.kind}).Add(int64_t{r.reminderKind}).Add(int64_t{r.year}).Add(int64_t{r.month}).Add(int64_t{r.day});
    h.Add(U8(r.kind == SolarRemind ? r.detail.Get() : r.name.Get()));
    return h;
}

// A record that recurs by a rule: every day the widget showed it with one text.
struct Series {
    const FestivalRecord* record;
    EventKind kind;
    std::u16string text;
    std::vector<SolarDate> days;
};

icaltimetype IcalDay(const SolarDate& d) {
    icaltimetype t = icaltime_null_date();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    t.is_date = 1;
    return t;
}

// The days `rule` gives from `start` through `last`, DTSTART included (it is
// always an occurrence).
std::vector<int32_t> ExpandRule(const std::string& rule, const SolarDate& start, const SolarDate& last) {
    std::vector<int32_t> out{DayKey(start)};
    icalrecurrencetype recur = icalrecurrencetype_from_string(rule.c_str());
    icalrecur_iterator* it = icalrecur_iterator_new(recur, IcalDay(start));
    if (!it) return out;
    const int32_t lastKey = DayKey(last);
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
        const int32_t k = DayKey(SolarDate{t.year, t.month, t.day, 0});
        if (k > lastKey) break;
        if (k != out.back()) out.push_back(k);
    }
    icalrecur_iterator_free(it);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

const char* const kByDay[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// The standard rule forms that may describe a record: the plain one first,
// then, for days 29..31, "the day or the last day of a shorter month".
std::vector<std::string> CandidateRules(const Series& s) {
    const FestivalRecord& r = *s.record;
    std::vector<std::string> rules;
    auto lastOfShorter = [](int day) {
        std::string days;
        for (int d = 28; d <= day; ++d) days += (d > 28 ? "," : "") + std::to_string(d);
        return "BYMONTHDAY=" + days + ";BYSETPOS=-1";
    };
    switch (s.kind) {
        case EventKind::SolarFestival:
        case EventKind::SolarHoliday: {
            const std::string month = "FREQ=YEARLY;BYMONTH=" + std::to_string(r.month) + ";";
            rules.push_back(month + "BYMONTHDAY=" + std::to_string(r.day));
            if (r.day >= 29) rules.push_back(month + lastOfShorter(r.day));
            break;
        }
        case EventKind::WeeklyReminder:
            if (r.year >= 1 && r.year <= 7) rules.push_back(std::string("FREQ=WEEKLY;BYDAY=") + kByDay[r.year - 1]);
            break;
        case EventKind::MonthlyReminder:
            rules.push_back("FREQ=MONTHLY;BYMONTHDAY=" + std::to_string(r.year));
            if (r.year >= 29) rules.push_back("FREQ=MONTHLY;" + lastOfShorter(r.year));
            break;
        default:
            break;
    }
    return rules;
}

SolarDate FromKey(int32_t key, const SolarDate& first) {
    // Walk from a known day; keys are close together within one export.
    SolarDate d = first;
    int32_t k = DayKey(first);
    while (k < key) {
        d = NextDay(d);
        ++k;
    }
    return d;
}

// The series as one recurring event: the rule (of the candidates) that needs
// the fewest exception and extra days.
CalendarEvent SeriesEvent(const Series& s, const SolarDate& first, const SolarDate& last) {
    CalendarEvent e;
    e.kind = s.kind;
    e.start = s.days.front();
    std::vector<int32_t> shown;
    for (const SolarDate& d : s.days) shown.push_back(DayKey(d));
    const std::string until = ";UNTIL=" + DateDigits(last);
    size_t best = SIZE_MAX;
    for (const std::string& rule : CandidateRules(s)) {
        const std::vector<int32_t> ruled = ExpandRule(rule + until, e.start, last);
        std::vector<int32_t> missing, extra;
        std::set_difference(ruled.begin(), ruled.end(), shown.begin(), shown.end(), std::back_inserter(missing));
        std::set_difference(shown.begin(), shown.end(), ruled.begin(), ruled.end(), std::back_inserter(extra));
        if (missing.size() + extra.size() >= best) continue;
        best = missing.size() + extra.size();
        e.rule = rule + until;
        e.exceptionDays.clear();
        e.extraDays.clear();
        for (int32_t k : missing) e.exceptionDays.push_back(FromKey(k, first));
        for (int32_t k : extra) e.extraDays.push_back(FromKey(k, first));
    }
    if (e.rule.empty()) {  // no rule form fits the record: list its days
        for (size_t i = 1; i < s.days.size(); ++i) e.extraDays.push_back(s.days[i]);
    }
    return e;
}

struct Builder {
    const ExportRange& range;
    SolarDate first{}, last{};
    std::vector<CalendarEvent> events;
    std::vector<Series> series;
    std::map<std::pair<const FestivalRecord*, std::u16string>, size_t> seriesIndex;
    std::set<std::string> uids;

    explicit Builder(const ExportRange& r) : range(r) {}

    void AddSeriesDay(const FestivalRecord* r, EventKind kind, std::u16string text, const SolarDate& day) {
        auto key = std::make_pair(r, text);
        auto it = seriesIndex.find(key);
        if (it == seriesIndex.end()) {
            it = seriesIndex.emplace(key, series.size()).first;
            series.push_back(Series{r, kind, std::move(text), {}});
        }
        series[it->second].days.push_back(day);
    }

    // UIDs stay unique when a list holds the same record twice.
    std::string UniqueUid(std::string uid) {
        std::string candidate = uid;
        for (int n = 2; !uids.insert(candidate).second; ++n) candidate = uid + "-" + std::to_string(n);
        return candidate;
    }

    void AddDayEvent(const FestivalRecord* r, EventKind kind, std::string summary, std::string description,
                     const SolarDate& day) {
        CalendarEvent e;
        e.kind = kind;
        e.summary = std::move(summary);
        e.description = std::move(description);
        e.start = day;
        Digest h = r ? RecordDigest(*r) : Digest();
        if (!r) h.Add(CategoryName(kind)).Add(e.summary);
        e.uid = "moonleaf-" + h.Hex() + "-" + DateDigits(day);
        events.push_back(std::move(e));
    }

    void Day(DaySource& source, const SolarDate& day) {
        DayEntries entries;
        source.Compute(day, range.builtin, &entries);
        for (const DayEntry& en : entries.items) {
            const FestivalRecord* r = en.record;
            switch (en.kind) {
                case EventKind::LunarBirthday:
                case EventKind::SolarBirthday:
                    AddDayEvent(r, en.kind, U8(en.text), U8(r->name.Get()), day);
                    break;
                case EventKind::LunarFestival:
                case EventKind::LunarHoliday:
                    AddDayEvent(r, en.kind, U8(en.text), U8(r->detail.Get()), day);
                    break;
                case EventKind::SolarFestival:
                case EventKind::SolarHoliday:
                case EventKind::WeeklyReminder:
                case EventKind::MonthlyReminder:
                    AddSeriesDay(r, en.kind, en.text, day);
                    break;
                case EventKind::BuiltinLunarFestival:
                case EventKind::BuiltinSolarFestival:
                case EventKind::SolarTerm:
                    AddDayEvent(nullptr, en.kind, U8(en.text), "", day);
                    break;
                case EventKind::CountDown:
                case EventKind::CountUp:
                    break;  // by their own day, below
            }
        }
    }

    void Finish() {
        for (const Series& s : series) {
            CalendarEvent e = SeriesEvent(s, first, last);
            e.summary = U8(s.text);
            if (s.kind == EventKind::SolarFestival || s.kind == EventKind::SolarHoliday)
                e.description = U8(s.record->detail.Get());
            Digest h = RecordDigest(*s.record);
            if (s.kind != EventKind::WeeklyReminder && s.kind != EventKind::MonthlyReminder) h.Add(e.summary);
            e.uid = "moonleaf-" + h.Hex();
            events.push_back(std::move(e));
        }
        std::stable_sort(events.begin(), events.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
            const int32_t da = DayKey(a.start), db = DayKey(b.start);
            if (da != db) return da < db;
            return a.kind < b.kind;
        });
        for (CalendarEvent& e : events) e.uid = UniqueUid(e.uid);
    }
};

}  // namespace

bool ExportDays(const ExportRange& range, SolarDate* first, SolarDate* last, std::string* error) {
    if (range.fromYear > range.toYear) {
        *error = "the first year lies after the last";
        return false;
    }
    SolarDate a{range.fromYear, 1, 1, WeekdayOf(range.fromYear, 1, 1)};
    SolarDate b{range.toYear, 12, 31, WeekdayOf(range.toYear, 12, 31)};
    if (DayKey(a) < DayKey(LunarDate::kFirstDate)) a = LunarDate::kFirstDate;
    if (DayKey(b) > DayKey(LunarDate::kLastDate)) b = LunarDate::kLastDate;
    if (DayKey(a) > DayKey(b)) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "years %d..%d lie outside the calendar's range %04d-%02d-%02d..%04d-%02d-%02d",
                      range.fromYear, range.toYear, LunarDate::kFirstDate.year, LunarDate::kFirstDate.month,
                      LunarDate::kFirstDate.day, LunarDate::kLastDate.year, LunarDate::kLastDate.month,
                      LunarDate::kLastDate.day);
        *error = buf;
        return false;
    }
    a.weekday = WeekdayOf(a.year, a.month, a.day);
    b.weekday = WeekdayOf(b.year, b.month, b.day);
    *first = a;
    *last = b;
    return true;
}

bool BuildEvents(FestivalStore* store, const ExportRange& range, std::vector<CalendarEvent>* events,
                 std::string* error) {
    Builder b(range);
    if (!ExportDays(range, &b.first, &b.last, error)) return false;
    DaySource source(store, range.rules);
    const int32_t lastKey = DayKey(b.last);
    for (SolarDate d = b.first;; d = NextDay(d)) {
        b.Day(source, d);
        if (DayKey(d) >= lastKey) break;
    }
    // Count-downs on their target day, count-ups on their start day: the
    // day menu of that day gives their text.
    for (const DayEntry& en : source.DatedReminders(b.first, b.last))
        b.AddDayEvent(en.record, en.kind, U8(en.text), "", en.day);
    b.Finish();
    *events = std::move(b.events);
    return true;
}

}  // namespace calexport
