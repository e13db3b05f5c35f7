/*
 * Implements the edit window's window-free rules: the picker mode for a kind and tick state, the
 * effect of a type-menu answer, the commit checks in order, the cleaning of stored field text, and
 * the Gregorian picker's year count.
 */
#include "editor/model/EditRules.h"

#include <algorithm>

#include "calendar/LunarTables.h"

#include "editor/model/FestivalTexts.h"

namespace editor {

PickerMode PickerModeFor(int kind, int reminderKind, bool ticked) {
    if (kind == SolarRemind) {
        if (festivals::IsDatedReminder(reminderKind)) return PickerMode::Dated;
        if (reminderKind == Weekly) return PickerMode::Weekday;
        // Any reminder kind that is neither dated nor Weekly gets the day-of-month column.
        return PickerMode::DayOfMonth;
    }
    return ticked ? PickerMode::Dated : PickerMode::MonthDay;
}

bool ApplyTypeMenuChoice(int r, int* kind, int* reminderKind) {
    if (r < kTypeMenuFirstId || r >= kTypeMenuFirstId + kTypeCount) return false;
    const bool wasReminder = *kind == SolarRemind;
    // Type index t: the named kinds LunarBirth.. in order, then the reminder
    // kinds Weekly.. (see TypeIndex).
    const int t = r - kTypeMenuFirstId;
    int newKind, newReminder;
    if (t < kNamedTypeCount) {
        newKind = LunarBirth + t;
        newReminder = 0;
    } else {
        newKind = SolarRemind;
        newReminder = Weekly + (t - kNamedTypeCount);
    }
    // For example, Solar to Weekly is crossed and sets the reminder kind. Solar to Lunar is not
    // crossed and leaves the reminder kind untouched. A reminder to another reminder is not
    // crossed but stores the new reminder kind.
    const bool crossed = wasReminder != (newKind == SolarRemind);
    *kind = newKind;
    if (newKind == SolarRemind) *reminderKind = newReminder;
    else if (crossed) *reminderKind = 0;
    return crossed;
}

const char16_t* CommitCheck(int dateTextLength, int kind, int nameLength, int detailLength) {
    if (dateTextLength == 0) return u"请选择时间";
    if (festivals::HasName(kind) && nameLength == 0) return u"请输入名称";
    if (detailLength == 0) return u"请输入详情";
    return nullptr;
}

// A null text gives an empty string. Each character is replaced in place, so the length never
// changes.
std::u16string StoredFieldText(const char16_t* text, bool isName) {
    std::u16string s = text ? text : u"";
    for (char16_t& c : s) {
        if (c == u'\n' || c == u'\r') c = u' ';
        else if (isName && c == u'|') c = u'\uFF5C';
    }
    return s;
}

// The count always reaches at least the lunar tables' last year. A last year of 2099, for example,
// gives 177 either way.
int PickerYearCount() { return std::max(kPickerYearCount, calendar::kLastYear - kPickerFirstYear + 1); }

}  // namespace editor
