// moonleaf ics ... and moonleaf sync ...: run by the moonleaf-export program
// next to this one (see export/main.cpp), which gets the same arguments.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/moonleaf/CommandRegistry.h"

namespace {

// The folder of this program, with a final slash.
std::string ProgramFolder() {
    // Room for a path of up to 4095 bytes; one byte is kept back because readlink does not add a
    // terminating NUL.
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // If the link cannot be read, the folder is empty and execv is given the bare name
    // "moonleaf-export". execv does no PATH search, so that name is looked up relative to the
    // current directory.
    if (n <= 0) return "";
    std::string s(path, static_cast<size_t>(n));
    // Keeps everything up to and including the last '/'. With no '/', rfind gives npos, and npos +
    // 1 wraps to 0, so the result is empty.
    return s.substr(0, s.rfind('/') + 1);
}

// argv[0] here is the command name ("ics" or "sync"). The export program receives its own path
// first, then this command name, then the remaining arguments unchanged.
int RunExport(int argc, char** argv) {
    const std::string program = ProgramFolder() + "moonleaf-export";
    std::vector<char*> args{const_cast<char*>(program.c_str())};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    // execv returns only when it fails. On success, this process becomes the export program, and
    // that program's exit status is the one the caller sees.
    execv(program.c_str(), args.data());
    std::fprintf(stderr, "moonleaf %s: cannot run %s: %s\n", argv[0], program.c_str(), std::strerror(errno));
    return 1;
}

moonleaf::RegisterCommand ics("ics",
                              "ics [--list FILE] [--from YEAR] [--to YEAR] [--builtin] [--out FILE]  the festival "
                              "list as an iCalendar file, day by day what the widget shows (years default to this "
                              "year and the nine after; --builtin adds the built-in festivals and solar terms)",
                              &RunExport);
// Both commands share RunExport. The export program tells them apart by the command name passed as
// its first argument.
moonleaf::RegisterCommand sync("sync",
                               "sync URL [--user NAME] [--password-file FILE] [--list FILE] [--from YEAR] [--to YEAR] "
                               "[--allow-insecure]  publishes the events of 'ics' to a CalDAV collection (password "
                               "from an owner-only file or MOONLEAF_CALDAV_PASSWORD)",
                               &RunExport);

}  // namespace
