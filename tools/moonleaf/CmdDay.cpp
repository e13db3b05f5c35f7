// moonleaf day [DATE]: what the engine says about one day (today by default).
#include <cstdio>
#include <cstring>
#include <string>

#include "calendar/LunarDate.h"
#include "platform/kv/base/KvText.h"
#include "tools/moonleaf/CommandRegistry.h"
#include "tools/moonleaf/DateArg.h"

namespace {

std::string U8(const CKvStringW& text) { return kvtext::ToUtf8(text.View()); }
std::string U8(const char16_t* text) { return kvtext::ToUtf8(text ? std::u16string_view(text) : u""); }

// The engine's lines for the day, "Key: value" each.
void PrintEngineLines(LunarDate& day) {
    const SolarDate& s = day.solar;
    const int32_t wi = WeekdayIndex(s.year, s.month, s.day);
    std::printf("Date: %04d-%02d-%02d\n", s.year, s.month, s.day);
    std::printf("Weekday: %d %s %s\n", s.weekday, U8(WeekdayNamesCN[wi]).c_str(), U8(WeekdayNamesEN[wi]).c_str());
    if (day.IsConverted()) {
        uint8_t branch = 0;
        const std::string zodiac = U8(day.Zodiac(&branch));
        std::printf("Lunar: %d-%02d-%02d slot %d%s\n", day.lunarYear, day.lunarMonth, day.lunarDay, day.monthSlot,
                    day.IsLeapMonth() ? " leap" : "");
        std::printf("LunarName: %s%s%s\n", day.IsLeapMonth() ? U8(u"闰").c_str() : "", U8(day.MonthName()).c_str(),
                    U8(day.DayName()).c_str());
        std::printf("YearGanZhi: %s\n", U8(day.YearGanZhi()).c_str());
        std::printf("Zodiac: %s %d\n", zodiac.c_str(), branch);
        std::printf("MonthGanZhi: %s\n", U8(day.MonthGanZhi()).c_str());
        std::printf("DayGanZhi: %s\n", U8(day.DayGanZhi()).c_str());
    } else {
        std::printf("Lunar: (outside 1900-01-31..2050-01-22)\n");
    }
    const SolarTermPair* terms = day.SolarTerms();
    if (terms->firstDay != 0) {
        std::printf("SolarTerms: %u %s, %u %s\n", terms->firstDay, U8(terms->firstName).c_str(), terms->secondDay,
                    U8(terms->secondName).c_str());
    } else {
        std::printf("SolarTerms:\n");
    }
}

int RunDay(int argc, char** argv) {
    SolarDate date = moonleaf::TodayDate();
    if (argc > 2) {
        std::fprintf(stderr, "moonleaf day: expected at most one date (YYYY-MM-DD)\n");
        return moonleaf::kUsageError;
    }
    if (argc == 2 && !moonleaf::ParseDateArg(argv[1], &date)) {
        std::fprintf(stderr, "moonleaf day: bad date '%s' (expected YYYY-MM-DD)\n", argv[1]);
        return moonleaf::kUsageError;
    }
    LunarDate day(date.year, date.month, date.day);
    day.ToLunar();
    PrintEngineLines(day);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

moonleaf::RegisterCommand reg("day", "day [DATE]     the day's calendar lines (today by default)", &RunDay);

}  // namespace
