/*
 * Maps kinds and reminder kinds to the list file's section names, comment labels and reminder
 * words, and back again. It also provides the two text helpers. The tables are indexed by kind
 * minus one, and each lookup checks its range first, returning null or zero outside it.
 */
#include "festivals/FestivalRecord.h"

#include <cstring>
#include <string>

#include "platform/os/CodePage.h"

namespace {

// Section names and comment labels, indexed by kind - 1.
constexpr const char16_t* kSectionNames[7] = {u"LunarBirth", u"SolarBirth", u"Lunar",       u"Solar",
                                              u"LunarHoliday", u"SolarHoliday", u"SolarRemind"};
constexpr const char16_t* kSectionLabels[7] = {u"农历生日", u"公历生日", u"农历节日", u"公历节日",
                                               u"农历假日", u"公历假日", u"公历提醒"};
// Reminder words, indexed by reminder kind - 1.
constexpr const char16_t* kReminderWords[4] = {u"每周", u"每月", u"倒计", u"顺计"};

// This is a full match: the word must end exactly at length. For example, text "Lunar" of length 5
// matches "Lunar", while "LunarBirth" fails at its sixth unit, which is not the terminator.
bool EqualsText(const char16_t* text, size_t length, const char16_t* word) {
    size_t i = 0;
    for (; i < length; ++i)
        if (!word[i] || word[i] != text[i]) return false;
    return word[i] == 0;
}

}  // namespace

const char16_t* festivals::SectionName(int32_t kind) {
    return festivals::IsFestivalKind(kind) ? kSectionNames[kind - 1] : nullptr;
}
const char16_t* festivals::SectionLabel(int32_t kind) {
    return festivals::IsFestivalKind(kind) ? kSectionLabels[kind - 1] : nullptr;
}
const char16_t* festivals::ReminderWord(int32_t r) {
    return festivals::IsReminderKind(r) ? kReminderWords[r - 1] : nullptr;
}

// Kinds are tried from first to last, and the first section name that matches fully wins.
int32_t KindFromName(const char16_t* name, size_t length) {
    if (!name) return 0;
    for (int32_t k = festivals::kFirstKind; k <= festivals::kLastKind; ++k)
        if (EqualsText(name, length, kSectionNames[k - 1])) return k;
    return 0;
}

int32_t ReminderKindFromWord(const char16_t* word, size_t length) {
    if (!word) return 0;
    for (int32_t r = Weekly; r <= CountUp; ++r)
        if (EqualsText(word, length, kReminderWords[r - 1])) return r;
    return 0;
}

void AssignWideCopy(festivals::WideText* target, const char16_t* source, int limit) {
    if (!target) return;
    // A zero or negative limit copies the whole text.
    target->Assign(source, limit > 0 ? static_cast<size_t>(limit) : 0);
}

char16_t* AnsiToWide(const char* bytes) {
    if (!bytes) return nullptr;
    std::u16string wide = os::AnsiToUtf16(std::string_view(bytes, std::strlen(bytes)));
    // The copy gets one extra unit for the terminator, and the caller owns the returned array.
    char16_t* out = new char16_t[wide.size() + 1];
    std::memcpy(out, wide.data(), wide.size() * sizeof(char16_t));
    out[wide.size()] = 0;
    return out;
}
