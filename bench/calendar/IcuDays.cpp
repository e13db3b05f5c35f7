// icu_days FROM TO: the reference dumper for the speed comparison with
// `moonleaf days` (bench/calendar/days_vs_icu.sh). One tab-separated line per
// day from ICU's Chinese calendar: date, weekday (1 = Monday), lunar year,
// month, day, leap (0/1) and the year's place in the sixty-year cycle. Fewer
// columns than moonleaf prints, so the comparison favours ICU.
#include <unicode/ucal.h>

#include <cstdio>
#include <string>

#include "calendar/SolarDate.h"

namespace {

bool Parse(const char* text, SolarDate* date) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (std::sscanf(text, "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || !calendar::IsValidSolarDate(y, m, d))
        return false;
    *date = {y, m, d, WeekdayOf(y, m, d)};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SolarDate from{}, to{};
    if (argc != 3 || !Parse(argv[1], &from) || !Parse(argv[2], &to)) {
        std::fprintf(stderr, "usage: icu_days FROM TO (YYYY-MM-DD)\n");
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    UCalendar* cal = ucal_open(u"UTC", -1, "en@calendar=chinese", UCAL_DEFAULT, &status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "icu_days: no Chinese calendar in ICU\n");
        return 1;
    }
    std::string out = "date\tweekday\tlunar_year\tlunar_month\tlunar_day\tleap\tcycle_year\n";
    calendar::SystemTime t{static_cast<uint16_t>(from.year), static_cast<uint16_t>(from.month), 0,
                           static_cast<uint16_t>(from.day)};
    const int32_t last = DayNumber(to);
    for (int32_t n = DayNumber(from); n <= last; ++n, StepDay(&t, false)) {
        ucal_setMillis(cal, ((n - 719163.0) * 86400.0 + 43200.0) * 1000.0, &status);
        char line[96];
        std::snprintf(line, sizeof line, "%04d-%02d-%02d\t%d\t%d\t%d\t%d\t%d\t%d\n", t.year, t.month, t.day,
                      WeekdayOf(t.year, t.month, t.day), ucal_get(cal, UCAL_EXTENDED_YEAR, &status) - 2637,
                      ucal_get(cal, UCAL_MONTH, &status) + 1, ucal_get(cal, UCAL_DATE, &status),
                      ucal_get(cal, UCAL_IS_LEAP_MONTH, &status), ucal_get(cal, UCAL_YEAR, &status));
        out += line;
        if (out.size() > (1u << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    ucal_close(cal);
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "icu_days: ICU conversion failed\n");
        return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
