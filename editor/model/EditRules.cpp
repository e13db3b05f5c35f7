#include "editor/model/EditRules.h"

#include <algorithm>

#include "calendar/LunarTables.h"

#include "editor/model/FestivalTexts.h"

namespace editor {

PickerMode PickerModeFor(int kind, int reminderKind, bool ticked) {
    if (kind == 7) {
        if (reminderKind == 3 || reminderKind == 4) return PickerMode::Dated;
        if (reminderKind == 1) return PickerMode::Weekday;
        return PickerMode::DayOfMonth;
    }
    return ticked ? PickerMode::Dated : PickerMode::MonthDay;
}

bool ApplyTypeMenuChoice(int r, int* kind, int* reminderKind) {
    if (r < kTypeMenuFirstId || r >= kTypeMenuFirstId + kTypeCount) return false;
    const bool wasReminder = *kind == 7;
    int newKind, newReminder;
    if (r <= 21) {
        newKind = r - 15;
        newReminder = 0;
    } else {
        newKind = 7;
        newReminder = r - 21;
    }
    const bool crossed = wasReminder != (newKind == 7);
    *kind = newKind;
    if (newKind == 7) *reminderKind = newReminder;
    else if (crossed) *reminderKind = 0;
    return crossed;
}

const char16_t* CommitCheck(int dateTextLength, int kind, int nameLength, int detailLength) {
    if (dateTextLength == 0) return u"请选择时间";
    if (HasName(kind) && nameLength == 0) return u"请输入名称";
    if (detailLength == 0) return u"请输入详情";
    return nullptr;
}

std::u16string StoredFieldText(const char16_t* text, bool isName) {
    std::u16string s = text ? text : u"";
    for (char16_t& c : s) {
        if (c == u'\n' || c == u'\r') c = u' ';
        else if (isName && c == u'|') c = u'\uFF5C';
    }
    return s;
}

int PickerYearCount() { return std::max(kPickerYearCount, lunar::kLastYear - kPickerFirstYear + 1); }

}  // namespace editor
