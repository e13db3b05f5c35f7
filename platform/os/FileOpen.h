// Opening files by device path (the device's runtime file streams). The
// path is mapped as DeviceFiles.h describes; `mode` is fopen's ("rb", "wb",
// "ab", ...). Returns null when the file cannot be opened.
#pragma once
#include <cstdio>
#include <string_view>

namespace os {
FILE* OpenFile(std::u16string_view path, const char* mode);
}  // namespace os

// The device's wide-character fopen; `mode` in UTF-16 ("rb", "w+b", ...).
FILE* _wfopen(const char16_t* path, const char16_t* mode);
