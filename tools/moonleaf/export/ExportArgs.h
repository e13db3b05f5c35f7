// The options `moonleaf ics` and `moonleaf sync` share: the festival list and
// the years, and loading the list.
#pragma once
#include <string>
#include <vector>

#include "export/CalendarEvents.h"

class FestivalStore;

namespace moonleaf {

struct ExportArgs {
    const char* list = nullptr;  // --list FILE; the widget folder's list when null
    calexport::ExportRange range;
};

// Takes --list, --from, --to (and --builtin when `allowBuiltin`) at argv[*i];
// true when argv[*i] was one of them (and *i now points at its last word).
// On a malformed value writes a message to *error.
bool TakeExportArg(int argc, char** argv, int* i, bool allowBuiltin, ExportArgs* args, std::string* error);

// Fills in the default years (this year through nine years later) for the
// ones not given.
void DefaultYears(ExportArgs* args);

// Loads the festival list into `store`: the --list file, or the widget
// folder's list; *dayStore is the store, or null when no list loads (see
// LoadDayList). Also takes the widget's [Rules] from the widget folder's
// widgetcalendar.ini into args->range, so the exported days are the
// widget's. False with a message when --list names a file that cannot be
// read.
bool LoadList(ExportArgs* args, FestivalStore* store, FestivalStore** dayStore, std::string* error);

// The events of `ics` and `sync`: default years, the list (LoadList), then
// every event of the range. False with a message when the list cannot be
// read or the range lies outside the calendar.
bool LoadEvents(ExportArgs* args, std::vector<calexport::CalendarEvent>* events, std::string* error);

}  // namespace moonleaf
