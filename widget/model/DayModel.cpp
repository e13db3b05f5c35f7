#include "widget/model/DayModel.h"

#include "calendar/LunarDate.h"
#include "festivals/FestivalRecord.h"
#include "festivals/FestivalStore.h"
#include "festivals/day/DayFestivals.h"
#include "platform/kv/base/KvText.h"
#include "widget/model/WidgetLayout.h"

namespace daymodel {

const char* const kTextLineSections[kTextLineCount] = {
    "YearMonth", "Day",          "WeekdayCN",    "WeekdayEn", "LunarYear",
    "LunarMonthDay", "LunarHoliday", "SolarHoliday", "Jieqi",     "GanzhiMonthDay",
};

const char* const kIconSections[kIconCount] = {
    "LunarBirthdayIcon",   "SolarBirthdayIcon", "WeeklyReminderIcon",
    "MonthlyReminderIcon", "CountDownIcon",     "CountUpIcon",
};

namespace {

// Display texts are formatted into buffers of this many units (the last one
// holds the terminator).
constexpr size_t kTextBuffer = 128;
constexpr size_t kHolidayBuffer = 20;
constexpr size_t kMenuItemBuffer = 200;

// Reminder sub-kinds of the festival store.
constexpr int kWeekly = 1;
constexpr int kMonthly = 2;
constexpr int kCountDown = 3;
constexpr int kCountUp = 4;

std::u16string Fmt(const char16_t* format, std::initializer_list<kvtext::FormatArg> args) {
    char16_t buf[kTextBuffer];
    kvtext::Format(buf, kTextBuffer, format, args);
    return buf;
}

SolarDate RecordDate(const FestivalRecord& r) {
    return SolarDate{r.year, r.month, r.day, 0};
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
std::u16string DetailWith(const char16_t* detail, int value) {
    return CutToMenuItem(kvtext::FormatUser(detail ? detail : u"", {value}));
}

std::u16string DetailPlain(const char16_t* detail) { return CutToMenuItem(detail ? detail : u""); }

// The solar-term line: the coming term with its day in brackets, a term's
// name alone on its day.
std::u16string JieqiText(const SolarTermPair& t, int32_t day) {
    if (t.firstDay == 0 || t.secondDay == 0 || !t.firstName || !t.secondName) return {};
    const int32_t d1 = static_cast<int32_t>(t.firstDay);
    const int32_t d2 = static_cast<int32_t>(t.secondDay);
    if (day < d1) return Fmt(u"%s(%d)", {t.firstName, d1});
    if (day == d1) return Fmt(u"%s", {t.firstName});
    if (day == d2) return Fmt(u"%s", {t.secondName});
    return Fmt(u"%s(%d)", {t.secondName, d2});
}

// The index-th record of the last query. Every query of DayFestivals leaves
// its answer in the store's view, and ReminderAt(i) is that query again
// followed by ViewAt(i); walking the view once keeps a long list linear.
const FestivalRecord* LastQueryAt(const FestivalStore* store, int index) {
    return store ? store->ViewAt(static_cast<unsigned>(index)) : nullptr;
}

int CountDated(FestivalStore* store, const DayFestivals& festivals, int reminderKind, const SolarDate& shown) {
    const int total = festivals.ReminderCount(reminderKind);
    int n = 0;
    for (int i = 0; i < total; ++i) {
        const FestivalRecord* r = LastQueryAt(store, i);
        if (!r) continue;
        const int32_t d = reminderKind == kCountDown ? DaysBetween(RecordDate(*r), shown)
                                                     : DaysBetween(shown, RecordDate(*r));
        if (d >= 0) ++n;
    }
    return n;
}

}  // namespace

DayStyle StyleFromLayout(const WidgetLayout& layout) {
    DayStyle style;
    style.weekdayColor = static_cast<uint32_t>(layout.day.Color());
    style.weekendColor = static_cast<uint32_t>(layout.day.Color2());
    for (int k = 0; k < kIconCount; ++k) style.iconShown[k] = layout.icons[k].Shown();
    return style;
}

DayView ComputeDay(FestivalStore* store, int32_t year, int32_t month, int32_t day, const DayStyle& style) {
    DayView v;
    v.date = SolarDate{year, month, day, WeekdayOf(year, month, day)};
    const SolarDate& shown = v.date;

    v.text[kYearMonth] = Fmt(u"%04d年%d月", {year, month});
    v.text[kDay] = Fmt(u"%d", {day});
    const int32_t w = WeekdayIndex(year, month, day);
    v.dayColor = (w == 5 || w == 6) ? style.weekendColor : style.weekdayColor;
    if (w >= 0 && w < 7) {
        v.text[kWeekdayCN] = WeekdayNamesCN[w];
        v.text[kWeekdayEn] = WeekdayNamesEN[w];
    }

    LunarDate lunar(year, month, day);
    lunar.ToLunar();
    v.lunarKnown = lunar.IsConverted();
    const DayFestivals festivals(store, lunar);

    if (v.lunarKnown) {
        uint8_t branch = 0;
        const CKvStringW animal = lunar.Zodiac(&branch);
        const CKvStringW ganzhi = lunar.YearGanZhi();
        v.text[kLunarYear] = Fmt(u"%s(%s)年", {ganzhi.C_Str(), animal.C_Str()});
        v.zodiacIndex = branch;
        const CKvStringW monthName = lunar.MonthName();
        const CKvStringW dayName = lunar.DayName();
        v.text[kLunarMonthDay] = Fmt(u"%s%s", {monthName.C_Str(), dayName.C_Str()});

        char16_t holiday[kHolidayBuffer] = {};
        if (festivals.LunarFestivalText(holiday, kHolidayBuffer, 3)) v.text[kSolarHoliday] = holiday;
    }
    {
        char16_t holiday[kHolidayBuffer] = {};
        if (festivals.SolarFestivalText(holiday, kHolidayBuffer, 3)) v.text[kLunarHoliday] = holiday;
    }
    if (const SolarTermPair* terms = lunar.SolarTerms()) v.text[kJieqi] = JieqiText(*terms, day);
    if (v.lunarKnown) {
        const CKvStringW m = lunar.MonthGanZhi();
        const CKvStringW d = lunar.DayGanZhi();
        v.text[kGanzhiMonthDay] = Fmt(u"%s月 %s日", {m.C_Str(), d.C_Str()});
    }

    for (int k = 0; k < kIconCount; ++k) {
        if (!style.iconShown[k]) continue;
        int n = 0;
        switch (k) {
            case kLunarBirthdayIcon: n = v.lunarKnown ? festivals.BirthdayCount(true) : 0; break;
            case kSolarBirthdayIcon: n = festivals.BirthdayCount(false); break;
            case kWeeklyReminderIcon: n = festivals.ReminderCount(kWeekly); break;
            case kMonthlyReminderIcon: n = festivals.ReminderCount(kMonthly); break;
            case kCountDownIcon: n = CountDated(store, festivals, kCountDown, shown); break;
            case kCountUpIcon: n = CountDated(store, festivals, kCountUp, shown); break;
        }
        v.iconCount[k] = n;
    }
    return v;
}

bool BuildDayMenu(FestivalStore* store, int kind, int32_t year, int32_t month, int32_t day, DayMenu* menu) {
    static const char16_t* const kTitles[kIconCount] = {
        u"农历生日", u"公历生日", u"提醒", u"提醒", u"倒计时", u"顺计时",
    };
    *menu = DayMenu{};
    if (kind < 0 || kind >= kIconCount) return false;
    menu->title = kTitles[kind];

    const SolarDate shown{year, month, day, WeekdayOf(year, month, day)};
    LunarDate lunar(year, month, day);
    const DayFestivals festivals(store, lunar);
    auto add = [&](int i, std::u16string text) { menu->items.push_back({16 + i, std::move(text)}); };

    if (kind == kLunarBirthdayIcon || kind == kSolarBirthdayIcon) {
        const bool isLunar = kind == kLunarBirthdayIcon;
        if (isLunar) {
            lunar.ToLunar();
            if (!lunar.IsConverted()) return true;
        }
        const int n = festivals.BirthdayCount(isLunar);
        for (int i = 0; i < n; ++i) {
            const FestivalRecord* r = festivals.BirthdayAt(i, isLunar);
            if (!r || r->detail.Length() == 0) continue;
            // Born after the shown year (or a negative year, unsigned): not listed.
            if (static_cast<uint32_t>(r->year) > static_cast<uint32_t>(year)) continue;
            add(i, DetailWith(r->detail.Get(), year - r->year + 1));
        }
        return true;
    }

    const int sub = kind == kWeeklyReminderIcon    ? kWeekly
                    : kind == kMonthlyReminderIcon ? kMonthly
                    : kind == kCountDownIcon       ? kCountDown
                                                   : kCountUp;
    const int n = festivals.ReminderCount(sub);
    for (int i = 0; i < n; ++i) {
        const FestivalRecord* r = festivals.ReminderAt(i, sub);
        if (!r) continue;
        if (sub == kWeekly || sub == kMonthly) {
            add(i, DetailPlain(r->detail.Get()));
            continue;
        }
        const int32_t d = sub == kCountDown ? DaysBetween(RecordDate(*r), shown)
                                            : DaysBetween(shown, RecordDate(*r));
        if (d < 0) continue;
        add(i, DetailWith(r->detail.Get(), d));
    }
    return true;
}

std::u16string ClockText(int value) {
    return Fmt(u"%02d", {value});
}

}  // namespace daymodel
