// Decisions of the edit window that need no window: the date picker's mode,
// the type menu's effect on the working kind, the tick box rules, and the
// checks of CommitRecord in their order.
#pragma once
#include <string>

#include "festivals/FestivalKinds.h"

namespace editor {

// The wheel picker's mode for a working record.
enum class PickerMode {
    Dated,       // year, month, day
    MonthDay,    // month and day (the year column hidden)
    Weekday,     // one column: Monday .. Sunday
    DayOfMonth,  // one column: 1 .. 31
};
PickerMode PickerModeFor(int kind, int reminderKind, bool ticked);

// First year and number of years of the Gregorian picker's year column:
// 1923-2099, or to the engine's last year when that lies later. The lunar
// picker offers the engine's lunar years.
constexpr int kPickerFirstYear = 1923;
constexpr int kPickerYearCount = 177;
int PickerYearCount();

// Item ids of the type menu: 16 + type index.
constexpr int kTypeMenuFirstId = 16;

// Applies the type menu's answer r to a kind and reminder kind:
// 16..21 -> kind r - 15; 22 and more -> kind 7, reminder kind r - 21;
// below 16 (dismissed) -> unchanged. Answers past the last item are treated
// as dismissed too, so a kind 7 record never gets a reminder kind outside
// 1..4. Returns true when the record moved between kind 7 and kinds 1..6,
// so the name / reminder-kind slot must be emptied before the new reminder
// kind is stored.
bool ApplyTypeMenuChoice(int r, int* kind, int* reminderKind);

// CommitRecord's checks in order; the notice of the first failing one, or
// null when the input is complete. A text is empty only with length 0.
const char16_t* CommitCheck(int dateTextLength, int kind, int nameLength, int detailLength);

// The year CommitRecord stores: 0 for a named kind (1..6) while the tick
// box is clear, the working year otherwise. Birthdays (IsBirthday) always
// carry their year: their tick box is ticked and disabled.
constexpr int CommittedYear(int kind, int year, bool ticked) {
    return (festivals::HasName(kind) && !ticked) ? 0 : year;
}

// The text CommitRecord stores for a field. A line break would end the
// record's line in the list file, and in a name a "|" would end the name
// field (the rest would read back as the detail), so line breaks become
// blanks and a name's "|" becomes the full-width "｜".
std::u16string StoredFieldText(const char16_t* text, bool isName);

// Limits of the edit fields.
constexpr int kNameMaxChars = 6;
constexpr int kDetailMaxChars = 40;

}  // namespace editor
