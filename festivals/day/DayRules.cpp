#include "festivals/day/DayRules.h"

#include "festivals/FestivalRecord.h"
#include "festivals/FestivalStore.h"

namespace festivals {

namespace {

constexpr int32_t kLongestLunarMonth = 30;
constexpr int32_t kLongestMonth = 31;

// Appends the store's matches of one ViewDate to `out`, numbering them on
// from `*next`; `keep` decides which are due.
template <typename Keep>
void TakeView(FestivalStore* store, int32_t first, int32_t second, int32_t kind, int32_t reminderKind, int* next,
              std::vector<DueRecord>* out, Keep keep) {
    store->ViewDate(first, second, kind, reminderKind);
    const unsigned n = store->ViewCount();
    out->reserve(out->size() + n);
    for (unsigned i = 0; i < n; ++i) {
        const FestivalRecord* r = store->ViewAt(i);
        if (r && keep(*r)) out->push_back(DueRecord{*next, r});
        ++*next;
    }
}

// Length of the converted day's lunar month (29 or 30); 0 when unknown.
int32_t LunarMonthLength(const LunarDate& day) {
    if (!day.IsConverted() || day.monthSlot < 1 || day.monthSlot > 13) return 0;
    LunarDate year = day;
    year.LoadMonthLengths();
    return year.monthDays[day.monthSlot - 1];
}

// Born in a year after the one shown (a negative year counts as after, as an
// unsigned comparison does); a record without a year (0) is always born.
bool BornBy(const FestivalRecord& r, int32_t shownYear) {
    return r.year >= 0 && r.year <= shownYear;
}

bool RealDate(const FestivalRecord& r) { return calendar::IsValidSolarDate(r.year, r.month, r.day); }

}  // namespace

DayRules DayRules::FromValues(int32_t missingDayValue, int32_t ageValue) {
    DayRules rules;
    if (missingDayValue == kLastDayOfMonth) rules.missingDay = kLastDayOfMonth;
    if (ageValue == kCompletedYears) rules.age = kCompletedYears;
    return rules;
}

std::vector<DueRecord> BirthdaysDue(FestivalStore* store, const LunarDate& day, bool lunar, const DayRules& rules) {
    std::vector<DueRecord> due;
    if (!store) return due;
    int next = 0;
    if (lunar) {
        // No lunar birthday falls in a leap month or on an unconverted day.
        if (!day.IsConverted() || day.IsLeapMonth()) return due;
        auto born = [&](const FestivalRecord& r) { return BornBy(r, day.lunarYear); };
        TakeView(store, day.lunarMonth, day.lunarDay, LunarBirth, 0, &next, &due, born);
        // Only the 29th can be the last day of a short month.
        if (rules.missingDay == DayRules::kLastDayOfMonth && day.lunarDay < kLongestLunarMonth &&
            day.lunarDay == LunarMonthLength(day)) {
            for (int32_t d = day.lunarDay + 1; d <= kLongestLunarMonth; ++d)
                TakeView(store, day.lunarMonth, d, LunarBirth, 0, &next, &due, born);
        }
        return due;
    }
    const SolarDate& s = day.solar;
    auto born = [&](const FestivalRecord& r) { return BornBy(r, s.year); };
    TakeView(store, s.month, s.day, SolarBirth, 0, &next, &due, born);
    // Only February lacks a day a birthday can have (29 in a common year).
    if (rules.missingDay == DayRules::kLastDayOfMonth && s.month == 2 && s.day == calendar::MonthLength(s.year, 2) &&
        s.day < 29)
        TakeView(store, 2, 29, SolarBirth, 0, &next, &due, born);
    return due;
}

std::vector<DueRecord> RemindersDue(FestivalStore* store, const LunarDate& day, int32_t reminderKind,
                                    const DayRules& rules) {
    std::vector<DueRecord> due;
    if (!store) return due;
    const SolarDate& s = day.solar;
    int next = 0;
    switch (reminderKind) {
        case Weekly:
            TakeView(store, s.weekday, s.day, SolarRemind, Weekly, &next, &due, [](const FestivalRecord&) { return true; });
            break;
        case Monthly: {
            auto all = [](const FestivalRecord&) { return true; };
            TakeView(store, s.weekday, s.day, SolarRemind, Monthly, &next, &due, all);
            const int32_t length = calendar::MonthLength(s.year, s.month);
            if (rules.missingDay == DayRules::kLastDayOfMonth && s.day == length) {
                for (int32_t d = length + 1; d <= kLongestMonth; ++d)
                    TakeView(store, s.weekday, d, SolarRemind, Monthly, &next, &due, all);
            }
            break;
        }
        case CountDown:
        case CountUp:
            TakeView(store, s.weekday, s.day, SolarRemind, reminderKind, &next, &due, [&](const FestivalRecord& r) {
                int32_t days = 0;
                return ReminderDays(r, s, &days);
            });
            break;
        default:
            break;
    }
    return due;
}

bool BirthdayAge(const FestivalRecord& record, bool lunar, const LunarDate& day, const DayRules& rules,
                 int32_t* age) {
    if (record.year == 0) return false;
    if (rules.age == DayRules::kNominalAge) {
        *age = day.solar.year - record.year + 1;
        return true;
    }
    // Completed years: one less while this year's birthday (moved to the
    // month's last day when the month lacks it) is still ahead.
    if (lunar && day.IsConverted()) {
        const int32_t length = LunarMonthLength(day);
        const int32_t birthDay = length > 0 && record.day > length ? length : record.day;
        const bool ahead = day.lunarMonth < record.month || (day.lunarMonth == record.month && day.lunarDay < birthDay);
        *age = day.lunarYear - record.year - (ahead ? 1 : 0);
        return true;
    }
    const SolarDate& s = day.solar;
    const int32_t length = calendar::MonthLength(s.year, record.month);
    const int32_t birthDay = length > 0 && record.day > length ? length : record.day;
    const bool ahead = s.month < record.month || (s.month == record.month && s.day < birthDay);
    *age = s.year - record.year - (ahead ? 1 : 0);
    return true;
}

bool ReminderDays(const FestivalRecord& record, const SolarDate& day, int32_t* days) {
    if (record.kind != SolarRemind || !RealDate(record)) return false;
    const SolarDate date{record.year, record.month, record.day, 0};
    int32_t d = 0;
    if (record.reminderKind == CountDown) d = DaysBetween(date, day);
    else if (record.reminderKind == CountUp) d = DaysBetween(day, date);
    else return false;
    if (d < 0) return false;
    *days = d;
    return true;
}

}  // namespace festivals
