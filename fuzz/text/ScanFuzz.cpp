// Fuzzes the integer scans against the C library on the same text widened
// to wchar_t (the C locale, so only ASCII blanks and digits count):
//   ScanInt(width)  against swscanf "%<width>d%n" (value, end of the field,
//                   nothing stored on failure);
//   ScanYyyyMmDd       against swscanf "%04d%02d%02d" (count, the numbers read,
//                   the others untouched; an empty input counts 0, not EOF);
//   WcsToL(base)    against wcstol (value and end), for every valid base.
//
// Input layout:
//   byte 0      width for ScanInt (& 15; 0 = no width)
//   byte 1      base for WcsToL (% 37; 1 is no base: 0 and end = text)
//   the rest    the text, one byte per unit: below 0x80 that ASCII unit,
//               from 0x80 an odd unit (non-ASCII digits, blanks and signs)
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "platform/kv/base/KvText.h"

namespace {

const char16_t kOdd[16] = {0x0660, 0xFF10, 0xFF11, 0x3000, 0x00A0, 0x0085, 0x2028, 0x2212,
                           0xFF0B, 0xFF0D, 0xD800, 0xDC00, 0xFFFF, 0x00B2, 0x0131, 0x212A};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int width = data[0] & 15;
    const int base = data[1] % 37;
    size_t len = 0;
    while (2 + len < size && data[2 + len]) ++len;
    std::unique_ptr<char16_t[]> text(new char16_t[len + 1]);
    std::wstring wide;
    for (size_t i = 0; i < len; ++i) {
        const uint8_t b = data[2 + i];
        text[i] = b < 0x80 ? char16_t(b) : kOdd[b & 15];
        wide.push_back(static_cast<wchar_t>(text[i]));
    }
    text[len] = 0;
    const char16_t* t = text.get();

    // ScanInt
    {
        const std::wstring pattern = L"%" + (width ? std::to_wstring(width) : std::wstring()) + L"d%n";
        int want = -7, used = -1;
        const bool read = std::swscanf(wide.c_str(), pattern.c_str(), &want, &used) == 1;
        int got = -7;
        const char16_t* next = nullptr;
        if (kv::text::ScanInt(t, width, &got, &next) != read) std::abort();
        if (got != want) std::abort();
        if (read && next - t != used) std::abort();
        int again = -7;
        if (kv::text::ScanInt(t, width, &again, nullptr) != read || again != want) std::abort();
    }
    // ScanYyyyMmDd
    {
        int wy = -7, wm = -7, wd = -7;
        int want = std::swscanf(wide.c_str(), L"%04d%02d%02d", &wy, &wm, &wd);
        if (want < 0) want = 0;
        int y = -7, m = -7, d = -7;
        if (kv::text::ScanYyyyMmDd(t, &y, &m, &d) != want) std::abort();
        if (y != wy || m != wm || d != wd) std::abort();
    }
    // WcsToL
    {
        const char16_t* end = nullptr;
        const long got = kv::text::WcsToL(t, &end, base);
        if (kv::text::WcsToL(t, nullptr, base) != got) std::abort();
        if (base == 1) {
            if (got != 0 || end != t) std::abort();
        } else {
            wchar_t* wend = nullptr;
            const long want = std::wcstol(wide.c_str(), &wend, base);
            if (got != want) std::abort();
            if (end - t != wend - wide.c_str()) std::abort();
        }
    }
    return 0;
}
