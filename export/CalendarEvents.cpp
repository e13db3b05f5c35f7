/*
 * Turns a year range into the CalendarEvent list by walking every day through DaySource and
 * sorting each day's entries into single-day events or per-record series. BuildEvents drives the
 * order. ExportDays clamps the range, then Builder::Day runs once per day in increasing order, so
 * every series' days arrive sorted, as SeriesEvent's set differences require. The dated reminders
 * are added after that. Finish then turns each series into one recurring event with its
 * best-fitting RuleForm, sorts everything and makes the UIDs unique. UIDs come from a digest of
 * the record's identifying fields, plus the date for single-day events.
 */
#include "export/CalendarEvents.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "calendar/Instants.h"
#include "calendar/LunarDate.h"
#include "calendar/LunarTables.h"
#include "export/DaySource.h"
#include "export/Digest.h"
#include "festivals/FestivalRecord.h"
#include "festivals/FestivalStore.h"
#include "platform/kv/base/KvText.h"

namespace calexport {

// A value outside the listed kinds gives an empty name.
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

std::string U8(std::u16string_view s) { return kv::text::ToUtf8(s); }
// A null text gives an empty string.
std::string U8(const char16_t* s) { return s ? kv::text::ToUtf8(s) : std::string(); }

int32_t DayKey(const SolarDate& d) { return DayNumber(d); }

std::string DateDigits(const SolarDate& d) {
    char buf[16];
    // Zero-padded; for example year 2024, month 3, day 5 gives "20240305", the form used in UIDs
    // and in UNTIL.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
    return buf;
}

// What identifies a record: its kind, date fields and name (a reminder, which
// has no name, by its text). Its other text (a birthday's detail, a
// festival's detail) is content: changing it keeps the UID, so a calendar
// updates the event in place.
Digest RecordDigest(const FestivalRecord& r) {
    Digest h;
    // Each field goes in as an int64 in a fixed order, so one record gives the same hex digest on
    // every run and its UID stays stable.
    h.Add(int64_t{r.kind}).Add(int64_t{r.reminderKind}).Add(int64_t{r.year}).Add(int64_t{r.month}).Add(int64_t{r.day});
    // A SolarRemind record is identified by its detail text, every other kind by its name.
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

// One standard rule form a recurring record may take:
//   yearly   FREQ=YEARLY;BYMONTH=m;BYMONTHDAY=d
//   monthly  FREQ=MONTHLY;BYMONTHDAY=d
//   weekly   FREQ=WEEKLY;BYDAY=xx
// and, for days 29..31, "that day or the month's last day when it is shorter":
//   BYMONTHDAY=28,...,d;BYSETPOS=-1 (the last of those days the month has).
struct RuleForm {
    enum Freq { kYearly, kMonthly, kWeekly } freq;
    int32_t month = 0;    // yearly
    int32_t day = 0;      // yearly, monthly
    int32_t weekday = 0;  // weekly, 1 = Monday
    bool lastOfShorter = false;

    std::string Text() const {
        static const char* const kByDay[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
        // weekday must lie in 1..7; for example 3 gives "FREQ=WEEKLY;BYDAY=WE".
        if (freq == kWeekly) return std::string("FREQ=WEEKLY;BYDAY=") + kByDay[weekday - 1];
        std::string days = std::to_string(day);
        if (lastOfShorter) {
            days.clear();
            // For example day 31 gives "28,29,30,31"; with BYSETPOS=-1 a 30-day month then takes
            // its 30th.
            for (int d = 28; d <= day; ++d) days += (d > 28 ? "," : "") + std::to_string(d);
        }
        // For example month 2, day 29 with lastOfShorter gives
        // "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1".
        std::string text = freq == kYearly ? "FREQ=YEARLY;BYMONTH=" + std::to_string(month) + ";" : "FREQ=MONTHLY;";
        text += "BYMONTHDAY=" + days;
        if (lastOfShorter) text += ";BYSETPOS=-1";
        return text;
    }

    // The rule's day in a month, 0 when it has none there.
    int32_t DayIn(int32_t year, int32_t m) const {
        const int32_t length = calendar::MonthLength(year, m);
        // For example day 31 in a 30-day month gives 0 for the plain form and 30 for the
        // last-of-shorter form.
        if (day <= length) return day;
        return lastOfShorter ? length : 0;
    }

    // The days the rule gives from `start` through `last`; `start` (DTSTART)
    // is always one of them.
    std::vector<SolarDate> Days(const SolarDate& start, const SolarDate& last) const {
        // start goes first and add only takes later days, so the list comes out ascending without
        // a sort, as SeriesEvent's set differences need.
        std::vector<SolarDate> out{start};
        const int32_t from = DayKey(start), to = DayKey(last);
        auto add = [&](int32_t y, int32_t m, int32_t d) {
            const SolarDate date{y, m, d, 0};
            const int32_t k = DayKey(date);
            if (k > from && k <= to) out.push_back(date);
        };
        if (freq == kWeekly) {
            // The number of days from start to the first day with the rule's weekday, in 0..6; the
            // double modulo turns a negative difference positive, so -2 gives 5.
            const int32_t offset = ((weekday - WeekdayOf(start.year, start.month, start.day)) % 7 + 7) % 7;
            SolarDate d = start;
            for (int32_t i = 0; i < offset; ++i) d = calendar::NextDay(d);
            for (int32_t k = DayKey(d); k <= to; k += 7) {
                // When start itself has the weekday (offset 0), its key equals from and it is
                // skipped, since it is already first in the list.
                if (k > from) out.push_back(d);
                for (int i = 0; i < 7; ++i) d = calendar::NextDay(d);
            }
            return out;
        }
        // Whole years are scanned from start's year; add drops days up to start and days after
        // last.
        for (int32_t y = start.year; y <= last.year; ++y) {
            for (int32_t m = 1; m <= 12; ++m) {
                if (freq == kYearly && m != month) continue;
                if (const int32_t d = DayIn(y, m)) add(y, m, d);
            }
        }
        return out;
    }
};

// The rule forms that may describe a record: the plain one first.
std::vector<RuleForm> CandidateRules(const Series& s) {
    const FestivalRecord& r = *s.record;
    std::vector<RuleForm> rules;
    switch (s.kind) {
        case EventKind::SolarFestival:
        case EventKind::SolarHoliday:
            // Out-of-range date fields give no rule, so the series falls back to listed days.
            if (r.month < 1 || r.month > 12 || r.day < 1 || r.day > 31) break;
            rules.push_back({RuleForm::kYearly, r.month, r.day});
            // Only days 29..31 can be missing from a month, so only they get the last-of-shorter
            // alternative.
            if (r.day >= 29) rules.push_back({RuleForm::kYearly, r.month, r.day, 0, true});
            break;
        case EventKind::WeeklyReminder:
            // For weekly reminders the year field holds the weekday, 1..7.
            if (r.year >= 1 && r.year <= 7) rules.push_back({RuleForm::kWeekly, 0, 0, r.year});
            break;
        case EventKind::MonthlyReminder:
            if (r.year < 1 || r.year > 31) break;
            // For monthly reminders the year field holds the day of the month, 1..31.
            rules.push_back({RuleForm::kMonthly, 0, r.year});
            if (r.year >= 29) rules.push_back({RuleForm::kMonthly, 0, r.year, 0, true});
            break;
        default:
            break;
    }
    return rules;
}

// The series as one recurring event: the rule form whose days differ least
// from the days the widget showed; the differences, if any, become exception
// days (EXDATE) and extra days (RDATE).
CalendarEvent SeriesEvent(const Series& s, const SolarDate& last) {
    CalendarEvent e;
    e.kind = s.kind;
    // The series days are in ascending order, so the first is the earliest and becomes DTSTART.
    e.start = s.days.front();
    auto before = [](const SolarDate& a, const SolarDate& b) { return DayKey(a) < DayKey(b); };
    size_t best = SIZE_MAX;
    for (const RuleForm& form : CandidateRules(s)) {
        const std::vector<SolarDate> ruled = form.Days(e.start, last);
        std::vector<SolarDate> missing, extra;
        std::set_difference(ruled.begin(), ruled.end(), s.days.begin(), s.days.end(), std::back_inserter(missing), before);
        std::set_difference(s.days.begin(), s.days.end(), ruled.begin(), ruled.end(), std::back_inserter(extra), before);
        // A form must have strictly fewer differences to replace the current one, so on a tie the
        // earlier, plain form stays. For example, if the widget shows a day-31 monthly reminder on
        // April 30, the plain form has one extra day there and the last-of-shorter form none.
        if (missing.size() + extra.size() >= best) continue;
        best = missing.size() + extra.size();
        // UNTIL is the export's last day, so the rule yields no days past the range.
        e.rule = form.Text() + ";UNTIL=" + DateDigits(last);
        e.exceptionDays = std::move(missing);
        e.extraDays = std::move(extra);
    }
    if (e.rule.empty()) {  // no rule form fits the record: list its days
        // Without a rule, the event is its first day plus every other shown day as RDATE.
        for (size_t i = 1; i < s.days.size(); ++i) e.extraDays.push_back(s.days[i]);
    }
    return e;
}

struct Builder {
    const ExportRange& range;
    SolarDate first{}, last{};
    std::vector<CalendarEvent> events;
    std::vector<Series> series;
    // A record showing different texts on different days becomes one series per text.
    std::map<std::pair<const FestivalRecord*, std::u16string>, size_t> seriesIndex;
    std::set<std::string> uids;

    explicit Builder(const ExportRange& r) : range(r) {}

    void AddSeriesDay(const FestivalRecord* r, EventKind kind, std::u16string text, const SolarDate& day) {
        auto key = std::make_pair(r, text);
        auto it = seriesIndex.find(key);
        if (it == seriesIndex.end()) {
            // A new key appends its series and records its position in series, which only ever
            // grows.
            it = seriesIndex.emplace(key, series.size()).first;
            series.push_back(Series{r, kind, std::move(text), {}});
        }
        series[it->second].days.push_back(day);
    }

    // UIDs stay unique when a list holds the same record twice.
    std::string UniqueUid(std::string uid) {
        std::string candidate = uid;
        // For example, a second "moonleaf-x" becomes "moonleaf-x-2" and a third "moonleaf-x-3";
        // the first keeps its UID.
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
        // Built-ins and solar terms have no record, so their kind and summary take its place in
        // the digest.
        if (!r) h.Add(CategoryName(kind)).Add(e.summary);
        // The date gives each day of a record its own UID.
        e.uid = "moonleaf-" + h.Hex() + "-" + DateDigits(day);
        events.push_back(std::move(e));
    }

    // The 24 solar-term instants of each Gregorian year met so far.
    std::map<int32_t, std::vector<calendar::Instant>> termInstants;

    // Gives a solar term its instant when the instant tables put it on the
    // day the widget shows it (a doubtful instant stays an all-day event).
    void TimeTerm(const std::u16string& name, const SolarDate& day, CalendarEvent* e) {
        auto it = termInstants.find(day.year);
        // Instants are computed once per year; a year whose table cannot be computed caches an
        // empty vector, so its terms stay all-day.
        if (it == termInstants.end()) {
            calendar::Instant terms[24];
            std::vector<calendar::Instant> v;
            if (calendar::SolarTermInstants(day.year, terms)) v.assign(terms, terms + 24);
            it = termInstants.emplace(day.year, std::move(v)).first;
        }
        for (size_t i = 0; i < it->second.size(); ++i) {
            const calendar::Instant& t = it->second[i];
            // The name selects the term's index; a doubtful instant, or one falling on another
            // day, leaves the event all-day.
            if (name != SolarTermNames[i] || t.doubtful || DayKey(t.date) != DayKey(day)) continue;
            // For example 05:30 gives 330.
            e->beijingMinute = t.hour * 60 + t.minute;
            char buf[48];
            std::snprintf(buf, sizeof buf, "北京时间 %02d:%02d", t.hour, t.minute);
            e->description = buf;
        }
    }

    void Day(DaySource& source, const SolarDate& day) {
        DayEntries entries;
        // range.builtin decides whether built-in festivals and solar terms appear among the
        // entries.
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
                    // Collected per record and text; Finish turns each series into one recurring
                    // event.
                    AddSeriesDay(r, en.kind, en.text, day);
                    break;
                case EventKind::BuiltinLunarFestival:
                case EventKind::BuiltinSolarFestival:
                    AddDayEvent(nullptr, en.kind, U8(en.text), "", day);
                    break;
                case EventKind::SolarTerm:
                    AddDayEvent(nullptr, en.kind, U8(en.text), "", day);
                    // events.back() is the term event that AddDayEvent just appended.
                    TimeTerm(en.text, day, &events.back());
                    break;
                case EventKind::CountDown:
                case EventKind::CountUp:
                    break;  // by their own day, below
            }
        }
    }

    void Finish() {
        for (const Series& s : series) {
            CalendarEvent e = SeriesEvent(s, last);
            e.summary = U8(s.text);
            // Only Gregorian festivals and holidays carry the record's detail; reminder series get
            // no description.
            if (s.kind == EventKind::SolarFestival || s.kind == EventKind::SolarHoliday)
                e.description = U8(s.record->detail.Get());
            Digest h = RecordDigest(*s.record);
            // For festivals and holidays the summary joins the digest, so one record's series with
            // different texts get different UIDs; any reminder UIDs left equal are separated by
            // UniqueUid below.
            if (s.kind != EventKind::WeeklyReminder && s.kind != EventKind::MonthlyReminder) h.Add(e.summary);
            e.uid = "moonleaf-" + h.Hex();
            events.push_back(std::move(e));
        }
        // Stable, so events with the same day and kind keep the order in which they were added.
        std::stable_sort(events.begin(), events.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
            const int32_t da = DayKey(a.start), db = DayKey(b.start);
            if (da != db) return da < db;
            return a.kind < b.kind;
        });
        // Runs after the sort, so which duplicate keeps the bare UID follows the sorted order.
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
    // Clamped to the lunar engine's first and last dates; a range lying wholly outside them leaves
    // a after b and fails below.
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
    // Recomputed because clamping may have replaced a or b.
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
    // Inclusive of last: the check comes after the day is processed, so the loop never steps past
    // last.
    for (SolarDate d = b.first;; d = calendar::NextDay(d)) {
        b.Day(source, d);
        if (DayKey(d) >= lastKey) break;
    }
    // Count-downs on their target day, count-ups on their start day: the
    // day menu of that day gives their text.
    for (const DayEntry& en : source.DatedReminders(b.first, b.last))
        b.AddDayEvent(en.record, en.kind, U8(en.text), "", en.day);
    // Must come after every day and dated reminder is in, since Finish sorts and assigns the final
    // UIDs.
    b.Finish();
    *events = std::move(b.events);
    return true;
}

}  // namespace calexport
