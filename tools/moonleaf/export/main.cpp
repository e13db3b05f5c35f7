// moonleaf-export: the `moonleaf ics` and `moonleaf sync` commands. They need
// libical, libcurl and libxml2, which the other commands do not; keeping them
// in their own program keeps every other moonleaf command quick to start.
// `moonleaf ics ...` and `moonleaf sync ...` run this program.
#include <cstdio>
#include <cstring>

#include "tools/moonleaf/CommandRegistry.h"

int main(int argc, char** argv) {
    if (argc >= 2) {
        for (const auto& c : moonleaf::Commands())
            if (!std::strcmp(c.name, argv[1])) return c.run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "usage: moonleaf-export ics|sync [ARGS] (see moonleaf help)\n");
    return moonleaf::kUsageError;
}
