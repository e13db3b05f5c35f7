#include "tools/moonleaf/CommandRegistry.h"

#include <cstdio>

#include "platform/kv/base/KvText.h"

namespace moonleaf {

std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}

bool FileNameArg(const char* command, const char* arg, std::u16string* out) {
    *out = kv::text::FromUtf8(arg);
    // Paths go back to bytes as UTF-8 when opened; only a name that comes
    // back unchanged opens the file the user named.
    if (kv::text::ToUtf8(*out) == arg) return true;
    std::string shown;
    for (const char* c = arg; *c; ++c) {
        unsigned char b = static_cast<unsigned char>(*c);
        if (b >= 0x20 && b < 0x7f) {
            shown += *c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            shown += hex;
        }
    }
    std::fprintf(stderr, "moonleaf %s: the file name '%s' is not valid UTF-8; rename the file\n", command,
                 shown.c_str());
    return false;
}

}  // namespace moonleaf
