// moonleaf: command-line access to the calendar engine, the festival list,
// skins and the registry store.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tools/moonleaf/CommandRegistry.h"

// Copies the registry, since auto drops the reference, and sorts only the copy by name.
// Registration follows static initialization across files, whose order is unspecified, so
// Commands() itself is not in name order.
static void PrintUsage(FILE* out) {
    auto cmds = moonleaf::Commands();
    std::sort(cmds.begin(), cmds.end(),
              [](const auto& a, const auto& b) { return std::strcmp(a.name, b.name) < 0; });
    std::fprintf(out, "usage: moonleaf COMMAND [ARGS]\n");
    for (const auto& c : cmds) std::fprintf(out, "  moonleaf %s\n", c.usage);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return moonleaf::kUsageError;
    }
    if (!std::strcmp(argv[1], "help") || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        PrintUsage(stdout);
        return 0;
    }
    for (const auto& c : moonleaf::Commands()) {
        // The subcommand gets argv shifted by one, so its argv[0] is its own name. When two
        // commands share a name, the first registered one wins.
        if (!std::strcmp(c.name, argv[1])) return c.run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "moonleaf: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return moonleaf::kUsageError;
}
