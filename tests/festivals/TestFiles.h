// Temporary folders and byte-exact file helpers for the festival tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "festivals/FestivalStore.h"
#include "platform/kv/base/KvText.h"

namespace festtest {

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "festtest.XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        EXPECT_NE(made, nullptr);
        path_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::u16string WideFile(const std::string& name) const { return kv::text::FromUtf8(File(name)); }
    // Names of the folder's entries, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// UTF-8 test text -> UTF-16 code units as bytes, with a mark.
inline std::string Utf16Bytes(const std::string& utf8, bool bigEndian, bool mark = true) {
    std::u16string wide = kv::text::FromUtf8(utf8);
    std::string out;
    if (mark) out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : wide) {
        char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        if (bigEndian) {
            out += hi;
            out += lo;
        } else {
            out += lo;
            out += hi;
        }
    }
    return out;
}

inline std::string U8(const char16_t* text) { return text ? kv::text::ToUtf8(text) : std::string("(null)"); }

// One line per record, kind by kind in list order: "kind year month day
// name|reminderKind detail".
inline std::vector<std::string> Dump(const FestivalStore& store) {
    std::vector<std::string> out;
    for (int32_t k = kFirstKind; k <= kLastKind; ++k) {
        for (unsigned i = 0; i < store.ListCount(k); ++i) {
            const FestivalRecord* r = store.ListAt(k, i);
            std::ostringstream s;
            s << r->kind << ' ' << r->year << ' ' << r->month << ' ' << r->day << ' ';
            if (k == SolarRemind) s << 'r' << r->reminderKind;
            else s << '<' << U8(r->name.Get()) << '>';
            s << " <" << U8(r->detail.Get()) << '>';
            out.push_back(s.str());
        }
    }
    return out;
}

}  // namespace festtest
