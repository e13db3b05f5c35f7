// What the widget shows for one day, computed without any window: every text
// line, the day number's colour, the zodiac picture index and the six icon
// counts, plus the entries a tap on an icon lists. A pure function of the
// date, the festival store it is given and the layout; the element windows
// receive the result and `moonleaf day` prints it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/SolarDate.h"
#include "festivals/day/DayRules.h"
#include "widget/model/WidgetLayout.h"

class FestivalStore;
struct FestivalRecord;

namespace widget::day {

// The text lines, in the order `moonleaf day` prints them. The names are the
// layout sections that place each line.
enum TextLine {
    kYearMonth,
    kDay,
    kWeekdayCN,
    kWeekdayEn,
    kLunarYear,
    kLunarMonthDay,
    kLunarHoliday,   // the day's Gregorian festival names
    kSolarHoliday,   // the day's lunar festival names
    kJieqi,
    kGanzhiMonthDay,
    kTextLineCount
};
extern const char* const kTextLineSections[kTextLineCount];

// Event icon kinds 0..5 and their layout sections.
enum IconKind {
    kLunarBirthdayIcon,
    kSolarBirthdayIcon,
    kWeeklyReminderIcon,
    kMonthlyReminderIcon,
    kCountDownIcon,
    kCountUpIcon,
};
constexpr int kIconCount = WidgetLayout::kIconCount;
static_assert(kCountUpIcon + 1 == kIconCount, "one layout section per icon kind");
// The one list of the icons' section names: the layout binds these, the
// day listing prints them.
constexpr const char* kIconSections[kIconCount] = {
    "LunarBirthdayIcon",   "SolarBirthdayIcon", "WeeklyReminderIcon",
    "MonthlyReminderIcon", "CountDownIcon",     "CountUpIcon",
};

// The part of the layout the computation reads.
struct DayStyle {
    uint32_t weekdayColor = WidgetLayout::kWhite;     // Day/Color1
    uint32_t weekendColor = WidgetLayout::kLightRed;  // Day/Color2
    bool iconShown[kIconCount] = {true, true, true, true, true, true};
    festivals::DayRules rules;  // [Rules]: missing days and ages
};
DayStyle StyleFromLayout(const WidgetLayout& layout);

struct DayView {
    bool lunarKnown = false;          // the engine converted the date
    std::u16string text[kTextLineCount];
    uint32_t dayColor = 0;            // weekday or weekend colour of the day number
    int zodiacIndex = -1;             // earthly branch 0..11 of the lunar year; -1 unknown
    int iconCount[kIconCount] = {};   // 0 for an icon the layout leaves out
};

// Computes the day over the festivals of `store` (null: no list, so the
// fixed festival tables and no icons). A day of a leap month shows its month
// with 闰. Dates outside the engine's range keep their Gregorian lines, say
// 超出农历范围 on the lunar year line and get empty other lunar lines, zodiac
// -1 and no lunar birthdays. Each icon counts exactly the records its day
// menu lists (festivals/day/DayRules.h, under style.rules). The store's view
// is left holding the last query.
DayView ComputeDay(FestivalStore* store, int32_t year, int32_t month, int32_t day, const DayStyle& style);

// Festival names a festival line shows at most.
constexpr int kMaxFestivalNames = 3;

// One line of a day menu; `id` is kDayMenuFirstId + the record's index among
// the day's candidates (DueRecord::index), so skipped records leave gaps.
constexpr int kDayMenuFirstId = 16;
struct DayMenuItem {
    int id;
    std::u16string text;
    const FestivalRecord* record = nullptr;  // the store's record, valid until it is reloaded
};
struct DayMenu {
    std::u16string title;
    std::vector<DayMenuItem> items;
};

// The entries a tap on icon `kind` lists for the date, from `store` (null:
// none), under `rules`. Birthdays show their detail with the age filled in,
// their name when the detail is empty, and without a birth year the name
// followed by 生日 instead of a detail with a number. False (and an empty
// menu) for a kind outside 0..5.
bool BuildDayMenu(FestivalStore* store, int kind, int32_t year, int32_t month, int32_t day,
                  const festivals::DayRules& rules, DayMenu* menu);

// The clock lines: hour and minute as two digits.
std::u16string ClockText(int value);

}  // namespace widget::day
