/*
 * Turns the editor's fixed label tables and a record's fields into display texts, reading only
 * constant tables and the arguments. A category-bar selection is clamped by NormalizeCategory,
 * packed into a code by FilterCodeFor and resolved to a kind and reminder kind by
 * LookupFilterCode, while NewRecordKind gives a new record's kind from the same selection. List
 * rows come from RowTitle, RowDateText and RowDetailText. The edit window picks a DateForm with
 * DateFormFor and renders it with EditDateText, which falls back from lunar words to digits.
 */
#include "editor/model/FestivalTexts.h"

#include "calendar/LunarTables.h"
#include "calendar/SolarDate.h"
#include "festivals/FestivalRecord.h"
#include "platform/kv/base/KvText.h"

namespace editor {

namespace {

const char16_t* const kCategories[kCategoryCount] = {u"生日", u"节假日", u"提醒"};

// Rows follow the order of kCategories; the shorter 生日 row ends in null slots, and kSubCounts
// gives each row's real length.
const char16_t* const kSubCategories[kCategoryCount][4] = {
    {u"农历生日", u"公历生日", nullptr, nullptr},
    {u"农历节日", u"公历节日", u"农历假日", u"公历假日"},
    {u"周提醒", u"月提醒", u"倒计时", u"顺计时"},
};
const int kSubCounts[kCategoryCount] = {2, 4, 4};

// Searched from the top; the first equal code wins.
struct FilterRow {
    int code;
    int kind;
    int reminderKind;  // 0 for the named kinds
};
// Codes are FilterCodeFor values, with the category in the high nibble and the sub-category in the
// low one: 节假日 sub 2 is (1 << 4) | 2 = 18, and 提醒 sub 1 is 33, which selects SolarRemind with
// Monthly.
const FilterRow kFilterTable[] = {
    {0, LunarBirth, 0},       {1, SolarBirth, 0},        {16, Lunar, 0},
    {17, Solar, 0},           {18, LunarHoliday, 0},     {19, SolarHoliday, 0},
    {32, SolarRemind, Weekly}, {33, SolarRemind, Monthly}, {34, SolarRemind, CountDown},
    {35, SolarRemind, CountUp},
};

const char16_t* const kTypeNames[kTypeCount] = {
    u"农历生日", u"公历生日", u"农历节日", u"公历节日", u"农历假日",
    u"公历假日", u"周提醒",   u"月提醒",   u"倒计时",   u"顺计时",
};

const char16_t* const kWeekdays[7] = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};

constexpr size_t kRowDateBuffer = 20;

}  // namespace

const char16_t* CategoryName(int category) {
    if (category < 0 || category >= kCategoryCount) return nullptr;
    return kCategories[category];
}

int SubCategoryCount(int category) {
    if (category < 0 || category >= kCategoryCount) return 0;
    return kSubCounts[category];
}

const char16_t* SubCategoryName(int category, int sub) {
    // An out-of-range category makes SubCategoryCount return 0, so every sub fails this test and
    // the table is never indexed with that category.
    if (sub < 0 || sub >= SubCategoryCount(category)) return nullptr;
    return kSubCategories[category][sub];
}

void NormalizeCategory(int* category, int* sub) {
    // The unsigned cast turns negative values into large ones, so -1 also becomes 0. The category
    // must be fixed first because the next line indexes kSubCounts with it.
    if (static_cast<unsigned>(*category) >= kCategoryCount) *category = 0;
    if (static_cast<unsigned>(*sub) >= static_cast<unsigned>(kSubCounts[*category])) *sub = 0;
}

bool LookupFilterCode(int code, int* kind, int* reminderKind) {
    for (const FilterRow& row : kFilterTable) {
        if (row.code == code) {
            *kind = row.kind;
            *reminderKind = row.reminderKind;
            return true;
        }
    }
    return false;
}

void NewRecordKind(int category, int sub, int* kind, int* reminderKind) {
    *reminderKind = 0;
    // Any category other than 0 and 2 is handled as 节假日, and sub is used without a range check.
    if (category == 2) {
        *kind = SolarRemind;
        *reminderKind = Weekly + sub;
    } else if (category == 0) {
        *kind = LunarBirth + sub;
    } else {
        *kind = Lunar + sub;
    }
}

int TypeIndex(int kind, int reminderKind) {
    // Named kinds count from 0 at LunarBirth, and the reminder kinds follow after kNamedTypeCount
    // (6). For example, Monthly gives 6 + (Monthly − Weekly) = 7, which is 月提醒 in kTypeNames.
    if (festivals::HasName(kind)) return kind - LunarBirth;
    if (kind == SolarRemind && festivals::IsReminderKind(reminderKind)) return kNamedTypeCount + reminderKind - Weekly;
    return -1;
}

const char16_t* TypeNameAt(int index) {
    if (index < 0 || index >= kTypeCount) return nullptr;
    return kTypeNames[index];
}

const char16_t* TypeName(int kind, int reminderKind) {
    const char16_t* name = TypeNameAt(TypeIndex(kind, reminderKind));
    // An unknown pair yields index -1, which TypeNameAt rejects, so callers get an empty string
    // instead of null.
    return name ? name : u"";
}

const char16_t* WeekdayName(int weekday) {
    if (weekday < 1 || weekday > 7) return nullptr;
    return kWeekdays[weekday - 1];
}

std::u16string RowTitle(int currentKind, int sub, const char16_t* name) {
    if (festivals::HasName(currentKind)) return name ? name : u"";
    // Reminder rows carry their sub-category's label as title.
    if (currentKind == SolarRemind && sub >= 0 && sub < kSubCounts[2]) return kSubCategories[2][sub];
    return u"";
}

std::u16string LunarDateWords(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 30) return std::u16string();
    std::u16string out;
    if (year != 0) out = kv::text::Format(u"%d年", {year});
    out += LunarMonthNames[month - 1];
    out += LunarDayNames[day - 1];
    return out;
}

std::u16string RowDetailText(const FestivalRecord& r, int year, int month, int day) {
    const char16_t* detail = r.detail.Get() ? r.detail.Get() : u"";
    int value = -1;
    // The birth year counts as age 1: a record born in 1990 viewed in 2024 gives 2024 − 1990 + 1 =
    // 35. A birth year after the viewed year leaves value at -1.
    if ((r.kind == LunarBirth || r.kind == SolarBirth) && r.year > 0 && r.year <= year) {
        value = year - r.year + 1;
    } else if (r.kind == SolarRemind && (r.reminderKind == CountDown || r.reminderKind == CountUp)) {
        const SolarDate today{year, month, day, 0}, date{r.year, r.month, r.day, 0};
        value = r.reminderKind == CountDown ? DaysBetween(date, today) : DaysBetween(today, date);
    }
    // Any negative value, including the -1 left when no case applied, shows the detail as written
    // without filling in the number.
    if (value < 0) return detail;
    return kv::text::FormatUser(detail, {value});
}

std::u16string RowDateText(int currentKind, int sub, int year, int month, int day) {
    char16_t buf[kRowDateBuffer];
    // Lunar words are cut to 19 units, one less than the list buffer. When the words come back
    // empty because the month or day is out of range, control falls through to the checks below.
    if (festivals::IsLunarKind(currentKind)) {
        std::u16string words = LunarDateWords(year, month, day);
        if (!words.empty()) return words.substr(0, kRowDateBuffer - 1);
    }
    if (festivals::HasName(currentKind)) {
        if (year == 0)
            kv::text::Format(buf, kRowDateBuffer, u"%02d-%02d", {month, day});
        else
            kv::text::Format(buf, kRowDateBuffer, u"%04d-%02d-%02d", {year, month, day});
        return buf;
    }
    // Only rows of neither a lunar nor a named kind reach this point. Here `year` holds the
    // weekday (sub 0) or the day of the month (sub 1), not a year.
    switch (sub) {
        case 0: {
            const char16_t* weekday = WeekdayName(year);
            if (!weekday) return u"未知";  // never produced by the loader
            kv::text::Format(buf, kRowDateBuffer, u"每周%s", {weekday});
            return buf;
        }
        case 1:
            kv::text::Format(buf, kRowDateBuffer, u"每月%d号", {year});
            return buf;
        case 2:
        case 3:
            kv::text::Format(buf, kRowDateBuffer, u"%04d-%02d-%02d", {year, month, day});
            return buf;
        default:
            return u"未知";
    }
}

std::u16string EditDateText(DateForm form, int year, int month, int day, size_t capacity) {
    std::u16string buf(capacity ? capacity : 1, u'\0');
    switch (form) {
        case DateForm::WithYear:
            kv::text::Format(buf.data(), capacity, u"%04d年%02d月%02d日", {year, month, day});
            break;
        case DateForm::NoYear:
            kv::text::Format(buf.data(), capacity, u"%02d月%02d日", {month, day});
            break;
        case DateForm::Weekday: {
            const char16_t* weekday = WeekdayName(year);
            if (!weekday) return u"未知";
            kv::text::Format(buf.data(), capacity, u"每周%s", {weekday});
            break;
        }
        case DateForm::DayOfMonth:
            kv::text::Format(buf.data(), capacity, u"每月%d号", {year});
            break;
        case DateForm::LunarWithYear:
        case DateForm::LunarNoYear: {
            const std::u16string words = LunarDateWords(form == DateForm::LunarWithYear ? year : 0, month, day);
            // A date the lunar tables cannot name is shown in digits instead, keeping the same
            // year choice: WithYear for LunarWithYear and NoYear for LunarNoYear.
            if (words.empty())
                return EditDateText(form == DateForm::LunarWithYear ? DateForm::WithYear : DateForm::NoYear, year,
                                    month, day, capacity);
            return words.substr(0, capacity ? capacity - 1 : 0);
        }
    }
    // Format fills the start of the zero-filled buffer, and shrinking the buffer to the text's
    // length drops the unused zero units.
    buf.resize(kv::text::Length(buf.c_str()));
    return buf;
}

DateForm DateFormFor(int kind, int reminderKind, int year) {
    if (kind == SolarRemind) {
        // Dated reminders show a full date. Of the undated ones, only Weekly has a weekday form,
        // and any other reminder kind falls to DayOfMonth.
        if (festivals::IsDatedReminder(reminderKind)) return DateForm::WithYear;
        if (reminderKind == Weekly) return DateForm::Weekday;
        return DateForm::DayOfMonth;
    }
    if (festivals::IsLunarKind(kind)) return year == 0 ? DateForm::LunarNoYear : DateForm::LunarWithYear;
    return year == 0 ? DateForm::NoYear : DateForm::WithYear;
}

}  // namespace editor
