// The editor's fixed texts and the texts it derives from a record: type
// names, category and sub-category labels, the filter-code table, list row
// texts and the edit window's date texts. Pure functions, no UI.
#pragma once
#include <cstdint>
#include <string>

#include "festivals/FestivalKinds.h"

struct FestivalRecord;

namespace editor {

// Categories of the category bar.
constexpr int kCategoryCount = 3;
// Label of category 0..2 ("生日", "节假日", "提醒"); null outside.
const char16_t* CategoryName(int category);
// Number of sub-categories of a category (2, 4, 4); 0 outside 0..2.
int SubCategoryCount(int category);
// Label of a sub-category button; null outside the table.
const char16_t* SubCategoryName(int category, int sub);

// Clamps a bar selection the way the main window does: a category of 3 or
// more (negative ones too, compared unsigned) becomes 0; a sub-category
// index of the category's count or more becomes 0.
void NormalizeCategory(int* category, int* sub);
// (category << 4) | sub, the category taken modulo 16.
constexpr int FilterCodeFor(int category, int sub) { return sub | ((category & 0xF) << 4); }

// The filter-code table: the record kind (1..7) and, for kind 7, the
// reminder kind (1..4) a filter code selects. Returns false for a code
// outside the table, leaving the outputs alone.
bool LookupFilterCode(int code, int* kind, int* reminderKind);

// Kind and reminder kind a new festival gets from the current category and
// sub-category: 生日 -> sub + 1, 节假日 -> sub + 3, 提醒 -> 7 with sub + 1.
void NewRecordKind(int category, int sub, int* kind, int* reminderKind);

// Type menu: ten types, index kind - 1 for the six named kinds, then
// 5 + reminderKind for the four reminder kinds. -1 when the pair names no type.
constexpr int kNamedTypeCount = SolarRemind - LunarBirth;
constexpr int kTypeCount = kNamedTypeCount + (CountUp - Weekly + 1);
int TypeIndex(int kind, int reminderKind);
// Name of type index 0..9; null outside.
const char16_t* TypeNameAt(int index);
// Name of the type of a kind and reminder kind; "" when there is none.
const char16_t* TypeName(int kind, int reminderKind);

// Weekday name of a weekly reminder's `year` (1 = Monday .. 7 = Sunday):
// "一" .. "日"; null outside 1..7.
const char16_t* WeekdayName(int weekday);

// The list row of a record, by the view's kind and the sub-category index s
// (only read for kind 7). `name` is the record's name (kinds 1..6).
std::u16string RowTitle(int currentKind, int sub, const char16_t* name);
// Row date text, cut to the 20-unit buffer the list formats into:
// lunar kinds in words (LunarDateWords), other kinds "%04d-%02d-%02d",
// "%02d-%02d" (year 0), "每周%s", "每月%d号", "未知".
std::u16string RowDateText(int currentKind, int sub, int year, int month, int day);

// A lunar date in words: "1955年八月廿六", without year (0) "八月十五". A
// month outside 1..12 or a day outside 1..30 (only from a hand-edited file)
// has no words: empty.
std::u16string LunarDateWords(int year, int month, int day);

// The detail a row shows for the day year-month-day (today): "%d" filled
// in as the widget fills it on that day — a birthday with a year with the
// age reached this year (year − year of birth + 1), a count-down with the
// days left, a count-up with the days since (not when negative). Other
// details, and those without a number to fill in, as written.
std::u16string RowDetailText(const FestivalRecord& r, int year, int month, int day);

// The edit window's date texts.
enum class DateForm {
    WithYear,       // "%04d年%02d月%02d日"
    NoYear,         // "%02d月%02d日"
    Weekday,        // "每周%s"
    DayOfMonth,     // "每月%d号"
    LunarWithYear,  // "1955年八月廿六" (LunarDateWords; digits when it has none)
    LunarNoYear,    // "八月十五"
};
// Formats into a buffer of `capacity` units (20 in the window, 128 in the
// picker path). A weekday outside 1..7 gives "未知".
std::u16string EditDateText(DateForm form, int year, int month, int day, size_t capacity = 20);
// The form the edit window shows for a record: kind 7 by reminder kind
// (3, 4 with year; 1 weekday; any other day of the month); kinds 1..6 with a
// year unless `year` is 0, lunar kinds in words.
DateForm DateFormFor(int kind, int reminderKind, int year);

}  // namespace editor
