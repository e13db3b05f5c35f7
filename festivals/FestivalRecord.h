// One entry of the user's festival list, the words the list file uses for
// its kinds and reminder kinds (festivals/FestivalKinds.h), and the two
// string helpers built with the store into the widget and the editor.
#pragma once
#include <cstdint>

#include "festivals/FestivalKinds.h"
#include "festivals/WideText.h"

struct FestivalRecord {
    int32_t kind = 0;          // FestivalKind 1..7
    int32_t year = 0;          // year (0 = none); weekday for Weekly; day of month for Monthly
    int32_t month = 0;         // lunar or Gregorian by kind; 0 for Weekly and Monthly
    int32_t day = 0;           // lunar or Gregorian by kind; 0 for Weekly and Monthly
    int32_t reminderKind = 0;  // kind 7 only: ReminderKind 1..4; 0 for kinds 1-6
    uint8_t selected = 0;      // editor: the row's tick in select mode
    uint8_t deleted = 0;       // editor: deleted, left out of views and of the file
    festivals::WideText name;  // kinds 1-6 only; a kind 7 record has no name
    festivals::WideText detail;  // every kind
};
static_assert(sizeof(FestivalRecord) <= 40, "a loaded list should stay near its file size");

namespace festivals {

// The list file's section name of a kind ("LunarBirth".."SolarRemind") and
// the comment the writer puts before it ("农历生日".."公历提醒"); null outside 1..7.
const char16_t* SectionName(int32_t kind);
const char16_t* SectionLabel(int32_t kind);
// The list file's word for a reminder kind ("每周", "每月", "倒计", "顺计");
// null outside 1..4.
const char16_t* ReminderWord(int32_t reminderKind);

}  // namespace festivals

// The kind whose section name equals `name` in full, 0 for none.
int32_t KindFromName(const char16_t* name, size_t length);
// The reminder kind whose word equals `word` in full, 0 for none.
int32_t ReminderKindFromWord(const char16_t* word, size_t length);

// Releases the text `target` owns and makes it own a new copy of `source`:
// the whole text for limit 0, else at most `limit` units; always terminated.
void AssignWideCopy(festivals::WideText* target, const char16_t* source, int limit);

// A new UTF-16 text converted from a zero-terminated string in the ANSI code
// page (GB18030: every GBK text reads unchanged; invalid bytes become U+FFFD).
// The caller frees it with delete[]. Null for a null argument.
char16_t* AnsiToWide(const char* bytes);
