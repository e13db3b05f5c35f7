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
#include "tests/common/TempDeviceRoot.h"

namespace festtest {

using mltest::ReadBytes;
using mltest::WriteBytes;

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder : public mltest::TempFolder {
public:
    TempFolder() : mltest::TempFolder("festtest") {}
    std::u16string WideFile(const std::string& name) const { return kv::text::FromUtf8(File(name)); }
};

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
    for (int32_t k = festivals::kFirstKind; k <= festivals::kLastKind; ++k) {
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

// A record with heap copies of its texts (a null name or detail stays null).
inline FestivalRecord MakeRecord(int32_t kind, int32_t year, int32_t month, int32_t day, const char16_t* name,
                                 const char16_t* detail, int32_t reminderKind = 0) {
    FestivalRecord r;
    r.kind = kind;
    r.year = year;
    r.month = month;
    r.day = day;
    r.reminderKind = reminderKind;
    if (name) AssignWideCopy(&r.name, name, 0);
    if (detail) AssignWideCopy(&r.detail, detail, 0);
    return r;
}

}  // namespace festtest
