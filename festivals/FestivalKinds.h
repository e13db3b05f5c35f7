// The kinds of festival records and the reminder kinds of a reminder: the
// numbers the store, the list file sections, the day model, the editor and
// the command line share. Header only, so the editor's model uses them
// without linking the store.
#pragma once
#include <cstdint>

// The kind of a record; also the index of its list in the store.
enum FestivalKind : int32_t {
    LunarBirth = 1,  // birthday, month and day lunar, year = year of birth
    SolarBirth = 2,  // birthday, Gregorian
    Lunar = 3,  // festival, lunar
    Solar = 4,  // festival, Gregorian
    LunarHoliday = 5,  // holiday, lunar
    SolarHoliday = 6,  // holiday, Gregorian
    SolarRemind = 7,  // reminder of a ReminderKind
};

// The sub-kind of a SolarRemind record.
enum ReminderKind : int32_t {
    Weekly = 1,     // year = weekday 1..7 (1 = Monday); month, day 0
    Monthly = 2,    // year = day of the month 1..31; month, day 0
    CountDown = 3,  // year, month, day = Gregorian target date
    CountUp = 4,    // year, month, day = Gregorian start date
};

namespace festivals {

constexpr int32_t kFirstKind = LunarBirth;
constexpr int32_t kLastKind = SolarRemind;
constexpr bool IsFestivalKind(int32_t kind) { return kind >= kFirstKind && kind <= kLastKind; }

constexpr bool IsReminderKind(int32_t r) { return r >= Weekly && r <= CountUp; }
// Kinds 1..6 carry a name; a reminder carries its reminder kind instead.
constexpr bool HasName(int32_t kind) { return IsFestivalKind(kind) && kind != SolarRemind; }
constexpr bool IsBirthday(int32_t kind) { return kind == LunarBirth || kind == SolarBirth; }
// Kinds whose month and day are lunar (农历生日, 农历节日, 农历假日).
constexpr bool IsLunarKind(int32_t kind) { return kind == LunarBirth || kind == Lunar || kind == LunarHoliday; }
// Count-downs and count-ups have a full date (year, month, day).
constexpr bool IsDatedReminder(int32_t r) { return r == CountDown || r == CountUp; }

}  // namespace festivals
