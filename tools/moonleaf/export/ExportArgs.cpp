/*
 * Turns the options `ics` and `sync` share into an ExportRange and builds its events. Each
 * command's argument loop offers every word to TakeExportArg first. LoadEvents then fills in the
 * missing years, reads the widget's rules and the festival list through LoadList, and hands both
 * to calexport::BuildEvents. The FestivalStore lives on LoadEvents' stack, so *dayStore points
 * into it only while BuildEvents runs.
 */
#include "tools/moonleaf/export/ExportArgs.h"

#include <cstdlib>
#include <cstring>

#include "festivals/FestivalStore.h"
#include "platform/os/DeviceFiles.h"
#include "tools/moonleaf/DateArg.h"
#include "tools/moonleaf/DayList.h"
#include "widget/model/WidgetLayout.h"

namespace moonleaf {

namespace {

bool ParseYear(const char* text, int32_t* year) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Trailing text is refused and 0 is out of range, so a zero year in the range can only mean
    // "not given" to DefaultYears. A refused value such as "2024x" leaves *year unchanged.
    if (*end || v < 1 || v > 9999) return false;
    *year = static_cast<int32_t>(v);
    return true;
}

}  // namespace

bool TakeExportArg(int argc, char** argv, int* i, bool allowBuiltin, ExportArgs* args, std::string* error) {
    const char* a = argv[*i];
    const bool hasValue = *i + 1 < argc;
    if (!std::strcmp(a, "--list")) {
        // A second --list is an error, while a repeated --from or --to just overwrites the earlier
        // value. The error still returns true, so the caller reports the message instead of
        // "unexpected argument".
        if (!hasValue || args->list) {
            *error = "--list needs one FILE";
            return true;
        }
        args->list = argv[++*i];
        return true;
    }
    if (!std::strcmp(a, "--from") || !std::strcmp(a, "--to")) {
        // a[2] is 'f' only for --from.
        int32_t* year = a[2] == 'f' ? &args->range.fromYear : &args->range.toYear;
        if (!hasValue || !ParseYear(argv[*i + 1], year)) {
            *error = std::string(a) + " needs a YEAR (1..9999)";
            return true;
        }
        ++*i;
        return true;
    }
    if (allowBuiltin && !std::strcmp(a, "--builtin")) {
        args->range.builtin = true;
        return true;
    }
    return false;
}

void DefaultYears(ExportArgs* args) {
    const int32_t thisYear = TodayDate().year;
    // Only --to Y gives Y-9..Y, only --from Y gives Y..Y+9, and neither gives this year through
    // nine years later.
    if (!args->range.fromYear) args->range.fromYear = args->range.toYear ? args->range.toYear - 9 : thisYear;
    if (!args->range.toYear) args->range.toYear = args->range.fromYear + 9;
}

bool LoadList(ExportArgs* args, FestivalStore* store, FestivalStore** dayStore, std::string* error) {
    const std::u16string profile = os::FolderOf(FestivalStore::kDefaultListPath) + WidgetLayout::kFileName;
    args->range.rules = WidgetLayout::ReadRules(profile.c_str());
    // LoadDayList fails only for a non-null list that names no regular file, so args->list is set
    // when the message below is built.
    if (LoadDayList(args->list, store, dayStore)) return true;
    *error = std::string("cannot read list file '") + args->list + "'";
    return false;
}

bool LoadEvents(ExportArgs* args, std::vector<calexport::CalendarEvent>* events, std::string* error) {
    DefaultYears(args);
    FestivalStore store;
    FestivalStore* dayStore = nullptr;
    return LoadList(args, &store, &dayStore, error) && calexport::BuildEvents(dayStore, args->range, events, error);
}

}  // namespace moonleaf
