// moonleaf terms YEAR and moonleaf newmoons YEAR: the solar terms (24 lines)
// or the new moons (12 or 13 lines) of a Gregorian year, one instant a line,
// Beijing time to the minute:
//   YYYY-MM-DD HH:MM name      (a term)
//   YYYY-MM-DD HH:MM           (a new moon)
// An instant within the doubt margin of midnight ends with " ?" (after the
// name, or after the time for a new moon): its day is the best computation's,
// but the uncertainty of Delta T allows the neighbouring day. A year outside
// the engine's tables is a usage error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "calendar/Instants.h"
#include "calendar/LunarTables.h"
#include "platform/kv/base/KvText.h"
#include "tools/moonleaf/CommandRegistry.h"

namespace {

// A strict four-digit year inside the tables, or false.
bool ParseYear(const char* name, const char* text, int32_t* year) {
    int32_t y = 0;
    int digits = 0;
    for (const char* p = text; *p; ++p, ++digits) {
        if (*p < '0' || *p > '9' || digits == 4) {
            digits = -1;
            break;
        }
        y = y * 10 + (*p - '0');
    }
    if (digits != 4) {
        std::fprintf(stderr, "moonleaf %s: bad year '%s' (expected YYYY)\n", name, text);
        return false;
    }
    if (y < calendar::kTermFirstYear || y > calendar::kTermLastYear) {
        std::fprintf(stderr, "moonleaf %s: year %d outside %d..%d\n", name, y, calendar::kTermFirstYear,
                     calendar::kTermLastYear);
        return false;
    }
    *year = y;
    return true;
}

std::string Line(const calendar::Instant& at, const char16_t* name) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", at.date.year, at.date.month, at.date.day,
                  at.hour, at.minute);
    std::string line = text;
    if (name) {
        line += ' ';
        line += kv::text::ToUtf8(std::u16string_view(name));
    }
    if (at.doubtful) line += " ?";
    return line + '\n';
}

int Finish(const std::string& out) {
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int RunTerms(int argc, char** argv) {
    int32_t year = 0;
    if (argc != 2) {
        std::fprintf(stderr, "moonleaf terms: expected one year (YYYY)\n");
        return moonleaf::kUsageError;
    }
    calendar::Instant terms[24];
    if (!ParseYear("terms", argv[1], &year) || !calendar::SolarTermInstants(year, terms)) {
        return moonleaf::kUsageError;
    }
    std::string out;
    for (int32_t i = 0; i < 24; ++i) out += Line(terms[i], SolarTermNames[i]);
    return Finish(out);
}

int RunNewMoons(int argc, char** argv) {
    int32_t year = 0;
    if (argc != 2) {
        std::fprintf(stderr, "moonleaf newmoons: expected one year (YYYY)\n");
        return moonleaf::kUsageError;
    }
    if (!ParseYear("newmoons", argv[1], &year)) return moonleaf::kUsageError;
    calendar::Instant moons[13];
    const int32_t count = calendar::NewMoonInstants(year, moons);
    std::string out;
    for (int32_t i = 0; i < count; ++i) out += Line(moons[i], nullptr);
    return Finish(out);
}

moonleaf::RegisterCommand terms("terms", "terms YEAR     the 24 solar terms, Beijing time (' ?': near midnight)",
                                &RunTerms);
moonleaf::RegisterCommand newmoons("newmoons", "newmoons YEAR  the new moons, Beijing time (' ?': near midnight)",
                                   &RunNewMoons);

}  // namespace
