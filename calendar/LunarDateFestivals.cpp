// The day's festival line and its birthday and reminder queries, all asked of
// the widget's festival store through ViewDate.
#include <cstring>
#include <string>

#include "calendar/FestivalTables.h"
#include "calendar/LunarDate.h"
#include "calendar/WidgetStore.h"
#include "festivals/FestivalStore.h"

namespace {

// A festival line being built into the caller's buffer of `capacity` units
// (terminator included). Each name goes in as a space and the name, whole or
// not at all, so the text never outgrows the buffer.
class FestivalLine {
public:
    FestivalLine(char16_t* buffer, int capacity) : buffer_(buffer), capacity_(capacity) { buffer_[0] = 0; }

    bool Append(const char16_t* name) {
        if (!name) return false;
        const size_t n = std::char_traits<char16_t>::length(name);
        if (length_ + 1 + n + 1 > static_cast<size_t>(capacity_)) return false;
        buffer_[length_++] = u' ';
        std::memcpy(buffer_ + length_, name, n * sizeof(char16_t));
        length_ += n;
        buffer_[length_] = 0;
        ++names_;
        return true;
    }
    int Names() const { return names_; }

private:
    char16_t* buffer_;
    int capacity_;
    size_t length_ = 0;
    int names_ = 0;
};

// The user's festivals of `festivalKind`, then of `holidayKind`, on
// month/day, at most `maxNames`; the fixed table's name when none went in.
template <int N>
bool FestivalText(char16_t* buffer, int capacity, int maxNames, int32_t month, int32_t day,
                  int32_t festivalKind, int32_t holidayKind, const FixedFestival (&table)[N]) {
    FestivalLine line(buffer, capacity);
    if (FestivalStore* store = WidgetFestivalStore()) {
        for (int32_t kind : {festivalKind, holidayKind}) {
            store->ViewDate(month, day, kind, 0);
            for (unsigned i = 0; i < store->ViewCount() && line.Names() < maxNames; ++i)
                line.Append(store->ViewAt(i)->name.Get());
        }
        if (line.Names() > 0) return true;
    }
    return line.Append(FindFixedFestival(table, month, day));
}

}  // namespace

bool LunarDate::SolarFestivalText(char16_t* buffer, int capacity, int maxNames) {
    if (!buffer || capacity < 1 || maxNames < 1) return false;
    return FestivalText(buffer, capacity, maxNames, solar.month, solar.day, Solar, SolarHoliday,
                        SolarFestivalTable);
}

bool LunarDate::LunarFestivalText(char16_t* buffer, int capacity, int maxNames) {
    // No lunar festival falls in a leap month; an unconverted day has none.
    if (!IsConverted() || IsLeapMonth()) return false;
    if (!buffer || capacity < 1 || maxNames < 1) return false;
    return FestivalText(buffer, capacity, maxNames, lunarMonth, lunarDay, Lunar, LunarHoliday,
                        LunarFestivalTable);
}

int LunarDate::BirthdayCount(bool lunar) {
    FestivalStore* store = WidgetFestivalStore();
    if (!store) return 0;
    if (lunar) {
        if (!IsConverted() || IsLeapMonth()) return 0;
        store->ViewDate(lunarMonth, lunarDay, LunarBirth, 0);
    } else {
        store->ViewDate(solar.month, solar.day, SolarBirth, 0);
    }
    return static_cast<int>(store->ViewCount());
}

const FestivalRecord* LunarDate::BirthdayAt(int index, bool lunar) {
    if (BirthdayCount(lunar) == 0) return nullptr;
    return WidgetFestivalStore()->ViewAt(static_cast<unsigned>(index));
}

int LunarDate::ReminderCount(int reminderKind) {
    FestivalStore* store = WidgetFestivalStore();
    if (!store) return 0;
    store->ViewDate(solar.weekday, solar.day, SolarRemind, reminderKind);
    return static_cast<int>(store->ViewCount());
}

const FestivalRecord* LunarDate::ReminderAt(int index, int reminderKind) {
    if (ReminderCount(reminderKind) == 0) return nullptr;
    return WidgetFestivalStore()->ViewAt(static_cast<unsigned>(index));
}
