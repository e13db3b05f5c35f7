// Subcommands of the moonleaf tool register themselves here from their own
// Cmd*.cpp file, so adding a command never touches main.cpp.
#pragma once
#include <string>
#include <vector>

namespace moonleaf {

// argv[0] is the subcommand's own name; returns the process exit status.
using CommandFn = int (*)(int argc, char** argv);

struct Command {
    const char* name;
    const char* usage;  // one line, shown by `moonleaf help`
    CommandFn run;
};

std::vector<Command>& Commands();

struct RegisterCommand {
    RegisterCommand(const char* name, const char* usage, CommandFn fn) {
        Commands().push_back({name, usage, fn});
    }
};

// Exit status for malformed arguments.
constexpr int kUsageError = 2;

// A file or folder name from the command line as the device's UTF-16 path.
// Names are bytes; one that is not valid UTF-8 has no such form and would
// name another file, so it is refused: false after a message naming
// `command` (the caller then exits with kUsageError).
bool FileNameArg(const char* command, const char* arg, std::u16string* out);

}  // namespace moonleaf
