// The options `moonleaf ics` and `moonleaf sync` share: the festival list and
// the years, and how the list reaches the widget's store.
#pragma once
#include <string>

#include "export/CalendarEvents.h"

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

// Loads the festival list into the widget's store: the --list file, or the
// widget folder's list. False with a message when --list names a file that
// cannot be read. Lives until the end of the program.
bool UseList(const ExportArgs& args, std::string* error);

}  // namespace moonleaf
