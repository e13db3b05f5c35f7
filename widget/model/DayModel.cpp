#include "widget/model/DayModel.h"

#include "calendar/LunarDate.h"
#include "festivals/FestivalRecord.h"
#include "festivals/FestivalStore.h"
#include "festivals/day/DayFestivals.h"
#include "platform/kv/base/KvText.h"
#include "widget/model/WidgetLayout.h"

namespace widget::day {

const char* const kTextLineSections[kTextLineCount] = {
    "YearMonth", "Day",          "WeekdayCN",    "WeekdayEn", "LunarYear",
    "LunarMonthDay", "LunarHoliday", "SolarHoliday", "Jieqi",     "GanzhiMonthDay",
};

namespace {

// Display texts are formatted into buffers of this many units (the last one
// holds the terminator).
constexpr size_t kTextBuffer = 128;
constexpr size_t kHolidayBuffer = 20;
constexpr size_t kMenuItemBuffer = 200;

// The lunar year line of a day the lunar tables do not reach.
constexpr const char16_t* kOutOfRangeText = u"超出农历范围";

std::u16string FormatText(const char16_t* format, std::initializer_list<kv::text::FormatArg> args) {
    char16_t buf[kTextBuffer];
    kv::text::Format(buf, kTextBuffer, format, args);
    return buf;
}

// A menu line cut to the menu's buffer without splitting a surrogate pair.
std::u16string CutToMenuItem(std::u16string s) {
    if (s.size() > kMenuItemBuffer - 1) {
        size_t n = kMenuItemBuffer - 1;
        if (s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
        s.resize(n);
    }
    return s;
}

// A user's detail text with one integer filled in.
std::u16string DetailWithNumber(const char16_t* detail, int value) {
    return CutToMenuItem(kv::text::FormatUser(detail ? detail : u"", {value}));
}

std::u16string PlainDetail(const char16_t* detail) { return CutToMenuItem(detail ? detail : u""); }

// The solar-term line: the coming term with its day in brackets, a term's
// name alone on its day.
std::u16string JieqiText(const SolarTermPair& t, int32_t day) {
    if (t.firstDay == 0 || t.secondDay == 0 || !t.firstName || !t.secondName) return {};
    const int32_t d1 = static_cast<int32_t>(t.firstDay);
    const int32_t d2 = static_cast<int32_t>(t.secondDay);
    if (day < d1) return FormatText(u"%s(%d)", {t.firstName, d1});
    if (day == d1) return FormatText(u"%s", {t.firstName});
    if (day == d2) return FormatText(u"%s", {t.secondName});
    return FormatText(u"%s(%d)", {t.secondName, d2});
}

// True when a user's detail text holds a number conversion (a bare %d;
// %% is a literal percent sign), as kv::text::FormatUser reads it.
bool HasNumber(const char16_t* detail) {
    for (const char16_t* p = detail; p && *p; ++p) {
        if (*p != u'%') continue;
        if (p[1] == u'd') return true;
        if (p[1] == u'%') ++p;
    }
    return false;
}

// A birthday's menu line: the detail with the age filled in; the name alone
// for an empty detail; without a year (no age) the name followed by 生日 in
// place of a detail that would show a number.
std::u16string BirthdayText(const FestivalRecord& r, bool lunar, const LunarDate& day,
                            const festivals::DayRules& rules) {
    const char16_t* detail = r.detail.Get();
    const char16_t* name = r.name.Get() ? r.name.Get() : u"";
    if (!detail || !*detail) return CutToMenuItem(name);
    int32_t age = 0;
    if (festivals::BirthdayAge(r, lunar, day, rules, &age)) return DetailWithNumber(detail, age);
    if (HasNumber(detail)) return CutToMenuItem(std::u16string(name) + u"生日");
    return PlainDetail(detail);
}

// The records icon `kind` counts and lists on the day.
std::vector<festivals::DueRecord> DueFor(FestivalStore* store, int kind, const LunarDate& day,
                                         const festivals::DayRules& rules) {
    switch (kind) {
        case kLunarBirthdayIcon: return festivals::BirthdaysDue(store, day, true, rules);
        case kSolarBirthdayIcon: return festivals::BirthdaysDue(store, day, false, rules);
        case kWeeklyReminderIcon: return festivals::RemindersDue(store, day, Weekly, rules);
        case kMonthlyReminderIcon: return festivals::RemindersDue(store, day, Monthly, rules);
        case kCountDownIcon: return festivals::RemindersDue(store, day, CountDown, rules);
        case kCountUpIcon: return festivals::RemindersDue(store, day, CountUp, rules);
        default: return {};
    }
}

}  // namespace

DayStyle StyleFromLayout(const WidgetLayout& layout) {
    DayStyle style;
    style.weekdayColor = static_cast<uint32_t>(layout.day.Color());
    style.weekendColor = static_cast<uint32_t>(layout.day.Color2());
    for (int k = 0; k < kIconCount; ++k) style.iconShown[k] = layout.icons[k].Shown();
    style.rules = layout.rules;
    return style;
}

DayView ComputeDay(FestivalStore* store, int32_t year, int32_t month, int32_t day, const DayStyle& style) {
    DayView v;
    v.text[kYearMonth] = FormatText(u"%04d年%d月", {year, month});
    v.text[kDay] = FormatText(u"%d", {day});
    const int32_t w = WeekdayIndex(year, month, day);
    v.dayColor = (w == 5 || w == 6) ? style.weekendColor : style.weekdayColor;
    if (w >= 0 && w < 7) {
        v.text[kWeekdayCN] = WeekdayNamesCN[w];
        v.text[kWeekdayEn] = WeekdayNamesEN[w];
    }

    LunarDate lunar(year, month, day);
    lunar.ToLunar();
    v.lunarKnown = lunar.IsConverted();
    const festivals::DayFestivals festivals(store, lunar);

    if (v.lunarKnown) {
        uint8_t branch = 0;
        const CKvStringW animal = lunar.Zodiac(&branch);
        const CKvStringW ganzhi = lunar.YearGanZhi();
        v.text[kLunarYear] = FormatText(u"%s(%s)年", {ganzhi.C_Str(), animal.C_Str()});
        v.zodiacIndex = branch;
        const CKvStringW monthName = lunar.MonthName();
        const CKvStringW dayName = lunar.DayName();
        // A day of a leap month names its month with 闰 (leap).
        v.text[kLunarMonthDay] =
            FormatText(u"%s%s%s", {lunar.IsLeapMonth() ? u"闰" : u"", monthName.C_Str(), dayName.C_Str()});

        char16_t holiday[kHolidayBuffer] = {};
        if (festivals.LunarFestivalText(holiday, kHolidayBuffer, kMaxFestivalNames)) v.text[kSolarHoliday] = holiday;
    } else {
        v.text[kLunarYear] = kOutOfRangeText;
    }
    {
        char16_t holiday[kHolidayBuffer] = {};
        if (festivals.SolarFestivalText(holiday, kHolidayBuffer, kMaxFestivalNames)) v.text[kLunarHoliday] = holiday;
    }
    if (const SolarTermPair* terms = lunar.SolarTerms()) v.text[kJieqi] = JieqiText(*terms, day);
    if (v.lunarKnown) {
        const CKvStringW m = lunar.MonthGanZhi();
        const CKvStringW d = lunar.DayGanZhi();
        v.text[kGanzhiMonthDay] = FormatText(u"%s月 %s日", {m.C_Str(), d.C_Str()});
    }

    for (int k = 0; k < kIconCount; ++k) {
        if (style.iconShown[k]) v.iconCount[k] = static_cast<int>(DueFor(store, k, lunar, style.rules).size());
    }
    return v;
}

bool BuildDayMenu(FestivalStore* store, int kind, int32_t year, int32_t month, int32_t day,
                  const festivals::DayRules& rules, DayMenu* menu) {
    static const char16_t* const kTitles[kIconCount] = {
        u"农历生日", u"公历生日", u"提醒", u"提醒", u"倒计时", u"顺计时",
    };
    *menu = DayMenu{};
    if (kind < 0 || kind >= kIconCount) return false;
    menu->title = kTitles[kind];

    LunarDate lunar(year, month, day);
    lunar.ToLunar();
    for (const festivals::DueRecord& due : DueFor(store, kind, lunar, rules)) {
        const FestivalRecord& r = *due.record;
        std::u16string text;
        switch (kind) {
            case kLunarBirthdayIcon:
            case kSolarBirthdayIcon:
                text = BirthdayText(r, kind == kLunarBirthdayIcon, lunar, rules);
                break;
            case kWeeklyReminderIcon:
            case kMonthlyReminderIcon:
                text = PlainDetail(r.detail.Get());
                break;
            default: {
                int32_t days = 0;
                festivals::ReminderDays(r, lunar.solar, &days);
                text = DetailWithNumber(r.detail.Get(), days);
                break;
            }
        }
        menu->items.push_back({kDayMenuFirstId + due.index, std::move(text), due.record});
    }
    return true;
}

std::u16string ClockText(int value) {
    return FormatText(u"%02d", {value});
}

}  // namespace widget::day
