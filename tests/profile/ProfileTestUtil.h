// Helpers of the profile tests: a scratch folder and byte-level file access.
#pragma once
#include <string>

#include "platform/kv/base/KvText.h"
#include "tests/common/TempDeviceRoot.h"

namespace proftest {

using mltest::ReadBytes;
using mltest::WriteBytes;

// A fresh scratch folder, removed with its files at the end.
class TempDir : public mltest::TempFolder {
public:
    TempDir() : TempFolder("ml-profile") {}
    std::u16string File16(const std::string& name) const { return kv::text::FromUtf8(File(name)); }
};

// FF FE followed by the text as UTF-16LE (the text given in UTF-8).
inline std::string Utf16File(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (char16_t c : kv::text::FromUtf8(utf8)) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

}  // namespace proftest
