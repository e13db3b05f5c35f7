/*
 * Opens files by device path: OpenFile maps the path and calls fopen, and _wfopen narrows a UTF-16
 * mode to ASCII before forwarding.
 */
#include "platform/os/FileOpen.h"

#include <string>

#include "platform/os/DeviceFiles.h"

namespace os {

FILE* OpenFile(std::u16string_view path, const char* mode) {
    if (path.empty() || !mode) return nullptr;
    return std::fopen(MapPath(path).c_str(), mode);
}

}  // namespace os

FILE* _wfopen(const char16_t* path, const char16_t* mode) {
    if (!path || !mode) return nullptr;
    std::string m;
    // For example, u"w+b" becomes "w+b".
    for (const char16_t* c = mode; *c; ++c) {
        if (*c > 0x7f) return nullptr;  // modes are plain ASCII letters
        m += static_cast<char>(*c);
    }
    return os::OpenFile(path, m.c_str());
}
