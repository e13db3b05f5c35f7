// moonleaf ics [--list FILE] [--from YEAR] [--to YEAR] [--builtin] [--out FILE]:
// the festival list as an RFC 5545 calendar, day by day what the widget shows.
// The years default to this year through nine years later, cut to the
// calendar's range; the calendar goes to standard output without --out.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "export/CalendarEvents.h"
#include "festivals/FestivalStore.h"
#include "export/IcsWriter.h"
#include "tools/moonleaf/CommandRegistry.h"
#include "tools/moonleaf/export/ExportArgs.h"

namespace {

int RunIcs(int argc, char** argv) {
    moonleaf::ExportArgs args;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string error;
        if (moonleaf::TakeExportArg(argc, argv, &i, true, &args, &error)) {
            if (!error.empty()) {
                std::fprintf(stderr, "moonleaf ics: %s\n", error.c_str());
                return moonleaf::kUsageError;
            }
        } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc && !out) {
            out = argv[++i];
        } else {
            std::fprintf(stderr,
                         "moonleaf ics: unexpected argument '%s' (usage: moonleaf ics [--list FILE] [--from YEAR] "
                         "[--to YEAR] [--builtin] [--out FILE])\n",
                         argv[i]);
            return moonleaf::kUsageError;
        }
    }
    moonleaf::DefaultYears(&args);
    std::string error;
    std::vector<calexport::CalendarEvent> events;
    FestivalStore store;
    FestivalStore* dayStore = nullptr;
    if (!moonleaf::LoadList(&args, &store, &dayStore, &error) ||
        !calexport::BuildEvents(dayStore, args.range, &events, &error)) {
        std::fprintf(stderr, "moonleaf ics: %s\n", error.c_str());
        return 1;
    }
    const std::string text = calexport::CalendarText(events, std::time(nullptr));
    if (!out) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "moonleaf ics: cannot write '%s'\n", out);
        return 1;
    }
    return 0;
}

moonleaf::RegisterCommand reg("ics", "", &RunIcs);

}  // namespace
