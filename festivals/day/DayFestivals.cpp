// The day's festival line and its birthday and reminder queries, all asked of
// the given store through ViewDate.
#include "festivals/day/DayFestivals.h"

#include <cstring>
#include <string>

#include "calendar/FestivalTables.h"
#include "festivals/FestivalStore.h"

namespace festivals {

namespace {

// A festival line being built into the caller's buffer of `capacity` units
// (terminator included). Each name goes in as a space and the name; a name
// too long for the room left is cut and ends with "…", and the line is then
// full. The text never outgrows the buffer.
class FestivalLine {
public:
    FestivalLine(char16_t* buffer, int capacity) : buffer_(buffer), capacity_(capacity) { buffer_[0] = 0; }

    bool Append(const char16_t* name) {
        if (!name || full_) return false;
        const size_t room = static_cast<size_t>(capacity_);
        size_t n = std::char_traits<char16_t>::length(name);
        bool cut = false;
        if (length_ + 1 + n + 1 > room) {
            // Space, at least one unit of the name, the ellipsis, the terminator.
            full_ = true;
            if (length_ + 4 > room) return false;
            n = room - length_ - 3;
            if (name[n - 1] >= 0xD800 && name[n - 1] <= 0xDBFF) --n;  // keep a surrogate pair whole
            if (n == 0) return false;
            cut = true;
        }
        buffer_[length_++] = u' ';
        std::memcpy(buffer_ + length_, name, n * sizeof(char16_t));
        length_ += n;
        if (cut) buffer_[length_++] = DayFestivals::kCutMark;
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
    bool full_ = false;
};

// The user's festivals of `festivalKind`, then of `holidayKind`, on
// month/day, at most `maxNames`; the fixed table's name when none went in.
template <int N>
bool FestivalText(FestivalStore* store, char16_t* buffer, int capacity, int maxNames, int32_t month, int32_t day,
                  int32_t festivalKind, int32_t holidayKind, const calendar::FixedFestival (&table)[N]) {
    FestivalLine line(buffer, capacity);
    if (store) {
        for (int32_t kind : {festivalKind, holidayKind}) {
            store->ViewDate(month, day, kind, 0);
            for (unsigned i = 0; i < store->ViewCount() && line.Names() < maxNames; ++i)
                line.Append(store->ViewAt(i)->name.Get());
        }
        if (line.Names() > 0) return true;
    }
    return line.Append(calendar::FindFixedFestival(table, month, day));
}

}  // namespace

bool DayFestivals::SolarFestivalText(char16_t* buffer, int capacity, int maxNames) const {
    if (!buffer || capacity < 1 || maxNames < 1) return false;
    return FestivalText(store_, buffer, capacity, maxNames, date_.solar.month, date_.solar.day, Solar, SolarHoliday,
                        SolarFestivalTable);
}

bool DayFestivals::LunarFestivalText(char16_t* buffer, int capacity, int maxNames) const {
    // No lunar festival falls in a leap month; an unconverted day has none.
    if (!date_.IsConverted() || date_.IsLeapMonth()) return false;
    if (!buffer || capacity < 1 || maxNames < 1) return false;
    return FestivalText(store_, buffer, capacity, maxNames, date_.lunarMonth, date_.lunarDay, Lunar, LunarHoliday,
                        LunarFestivalTable);
}

int DayFestivals::BirthdayCount(bool lunar) const {
    if (!store_) return 0;
    if (lunar) {
        if (!date_.IsConverted() || date_.IsLeapMonth()) return 0;
        store_->ViewDate(date_.lunarMonth, date_.lunarDay, LunarBirth, 0);
    } else {
        store_->ViewDate(date_.solar.month, date_.solar.day, SolarBirth, 0);
    }
    return static_cast<int>(store_->ViewCount());
}

const FestivalRecord* DayFestivals::BirthdayAt(int index, bool lunar) const {
    if (BirthdayCount(lunar) == 0) return nullptr;
    return store_->ViewAt(static_cast<unsigned>(index));
}

int DayFestivals::ReminderCount(int32_t reminderKind) const {
    if (!store_) return 0;
    store_->ViewDate(date_.solar.weekday, date_.solar.day, SolarRemind, reminderKind);
    return static_cast<int>(store_->ViewCount());
}

const FestivalRecord* DayFestivals::ReminderAt(int index, int32_t reminderKind) const {
    if (ReminderCount(reminderKind) == 0) return nullptr;
    return store_->ViewAt(static_cast<unsigned>(index));
}

}  // namespace festivals
