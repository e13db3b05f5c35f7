// moonleaf days FROM TO: one tab-separated line of engine results per day.
//
// Columns: date weekday lunar_year lunar_month lunar_day leap month_slot
// month_name day_name year_ganzhi zodiac month_ganzhi day_ganzhi term1_day
// term1_name term2_day term2_name. A day the lunar table does not cover
// (before LunarDate::kFirstDate, after kLastDate) prints its date and weekday and
// leaves every other column empty: the day object is not converted, so none
// of its queries apply. FROM after TO is a usage error.
#include <cstdio>
#include <string>

#include "calendar/LunarDate.h"
#include "platform/kv/base/KvText.h"
#include "tools/moonleaf/CommandRegistry.h"
#include "tools/moonleaf/DateArg.h"

namespace {

void AppendText(std::string& line, const CKvStringW& text) {
    line += '\t';
    line += kv::text::ToUtf8(text.View());
}

void AppendInt(std::string& line, long value) {
    line += '\t';
    line += std::to_string(value);
}

int RunDays(int argc, char** argv) {
    SolarDate from{}, to{};
    if (argc != 3) {
        std::fprintf(stderr, "moonleaf days: expected two dates, FROM and TO (YYYY-MM-DD)\n");
        return moonleaf::kUsageError;
    }
    if (!moonleaf::ParseDateArg(argv[1], &from)) {
        std::fprintf(stderr, "moonleaf days: bad date '%s' (expected YYYY-MM-DD)\n", argv[1]);
        return moonleaf::kUsageError;
    }
    if (!moonleaf::ParseDateArg(argv[2], &to)) {
        std::fprintf(stderr, "moonleaf days: bad date '%s' (expected YYYY-MM-DD)\n", argv[2]);
        return moonleaf::kUsageError;
    }
    if (DayNumber(from) > DayNumber(to)) {
        std::fprintf(stderr, "moonleaf days: FROM '%s' is after TO '%s'\n", argv[1], argv[2]);
        return moonleaf::kUsageError;
    }

    std::string out =
        "date\tweekday\tlunar_year\tlunar_month\tlunar_day\tleap\tmonth_slot\tmonth_name\tday_name\t"
        "year_ganzhi\tzodiac\tmonth_ganzhi\tday_ganzhi\tterm1_day\tterm1_name\tterm2_day\tterm2_name\n";
    const int32_t last = DayNumber(to);
    calendar::SystemTime cursor{static_cast<uint16_t>(from.year), static_cast<uint16_t>(from.month), 0,
                                static_cast<uint16_t>(from.day)};
    // One day object, re-aimed at each date: its constructor looks for the
    // festival list (a file access each time while there is none), which
    // these columns do not need.
    LunarDate day(from.year, from.month, from.day);
    for (int32_t n = DayNumber(from); n <= last; ++n) {
        day.solar = {cursor.year, cursor.month, cursor.day, WeekdayOf(cursor.year, cursor.month, cursor.day)};
        day.ToLunar();
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.solar.year, day.solar.month, day.solar.day);
        std::string line = date;
        AppendInt(line, day.solar.weekday);
        if (day.IsConverted()) {
            AppendInt(line, day.lunarYear);
            AppendInt(line, day.lunarMonth);
            AppendInt(line, day.lunarDay);
            AppendInt(line, day.IsLeapMonth() ? 1 : 0);
            AppendInt(line, day.monthSlot);
            AppendText(line, day.MonthName());
            AppendText(line, day.DayName());
            AppendText(line, day.YearGanZhi());
            AppendText(line, day.Zodiac());
            AppendText(line, day.MonthGanZhi());
            AppendText(line, day.DayGanZhi());
            const SolarTermPair* terms = day.SolarTerms();
            AppendInt(line, static_cast<long>(terms->firstDay));
            AppendText(line, CKvStringW(terms->firstName));
            AppendInt(line, static_cast<long>(terms->secondDay));
            AppendText(line, CKvStringW(terms->secondName));
        } else {
            line.append(15, '\t');
        }
        line += '\n';
        out += line;
        if (out.size() > (1u << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
        StepDay(&cursor, false);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

moonleaf::RegisterCommand reg("days", "days FROM TO   engine results per day, tab-separated (dates YYYY-MM-DD)",
                              &RunDays);

}  // namespace
