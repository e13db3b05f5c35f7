// moonleaf ics [--list FILE] [--from YEAR] [--to YEAR] [--builtin] [--out FILE]:
// the festival list as an RFC 5545 calendar, day by day what the widget shows.
// The years default to this year through nine years later, cut to the
// calendar's range; the calendar goes to standard output without --out.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "export/CalendarEvents.h"
#include "export/IcsWriter.h"
#include "platform/os/FileReplace.h"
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
    std::string error;
    std::vector<calexport::CalendarEvent> events;
    if (!moonleaf::LoadEvents(&args, &events, &error)) {
        std::fprintf(stderr, "moonleaf ics: %s\n", error.c_str());
        return 1;
    }
    const std::string text = calexport::CalendarText(events, std::time(nullptr));
    if (!out) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Whole or not at all: a failed or killed export leaves the old file.
    const os::FileResult written = os::ReplaceFile(out, text);
    if (!written) {
        std::fprintf(stderr, "moonleaf ics: cannot write '%s': %s\n", out, written.Reason().c_str());
        return 1;
    }
    return 0;
}

moonleaf::RegisterCommand reg("ics", "", &RunIcs);

}  // namespace
