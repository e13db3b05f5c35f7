// Fuzzes the UTF-8 <-> UTF-16 conversions against iconv.
//
// The input is read twice:
//   - as UTF-8: when iconv takes all of it, FromUtf8 gives exactly iconv's
//     UTF-16 and ToUtf8 gives the bytes back; otherwise FromUtf8 holds at
//     least one U+FFFD. Either way the result is well-formed UTF-16;
//   - as UTF-16LE units (an odd last byte is dropped): ToUtf8 is UTF-8 that
//     iconv takes; when iconv takes the units it gives the same bytes, and
//     FromUtf8 brings back the units with each unpaired surrogate as U+FFFD.
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/kv/base/KvText.h"

namespace {

// iconv of all of `in`; false when iconv stops on an invalid or cut sequence.
bool Iconv(const char* to, const char* from, const std::string& in, std::string* out) {
    static iconv_t toUtf16 = iconv_open("UTF-16LE", "UTF-8");
    static iconv_t toUtf8 = iconv_open("UTF-8", "UTF-16LE");
    iconv_t cd = std::string(to) == "UTF-8" ? toUtf8 : toUtf16;
    if (cd == reinterpret_cast<iconv_t>(-1)) std::abort();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out->assign(in.size() * 4 + 8, '\0');
    char* ip = const_cast<char*>(in.data());
    size_t il = in.size();
    char* op = out->data();
    size_t ol = out->size();
    const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0;
    out->resize(out->size() - ol);
    return ok;
}

std::string Utf16Bytes(const std::u16string& s) {
    std::string b;
    for (char16_t c : s) {
        b.push_back(static_cast<char>(c & 0xFF));
        b.push_back(static_cast<char>(c >> 8));
    }
    return b;
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The units with every unpaired surrogate replaced by U+FFFD.
std::u16string WellFormed(const std::u16string& s) {
    std::u16string r = s;
    for (size_t i = 0; i < r.size(); ++i) {
        if (IsHigh(r[i]) && i + 1 < r.size() && IsLow(r[i + 1])) ++i;
        else if (IsHigh(r[i]) || IsLow(r[i])) r[i] = 0xFFFD;
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::u16string units = kv::text::FromUtf8(bytes);
    if (WellFormed(units) != units) std::abort();
    std::string want;
    if (Iconv("UTF-16LE", "UTF-8", bytes, &want)) {
        if (Utf16Bytes(units) != want) std::abort();
        if (kv::text::ToUtf8(units) != bytes) std::abort();
    } else if (units.find(char16_t(0xFFFD)) == std::u16string::npos) {
        std::abort();
    }

    std::u16string raw;
    for (size_t i = 0; i + 1 < size; i += 2) raw.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const std::string utf8 = kv::text::ToUtf8(raw);
    std::string back;
    if (!Iconv("UTF-16LE", "UTF-8", utf8, &back)) std::abort();
    std::string direct;
    if (Iconv("UTF-8", "UTF-16LE", Utf16Bytes(raw), &direct) && direct != utf8) std::abort();
    if (kv::text::FromUtf8(utf8) != WellFormed(raw)) std::abort();
    return 0;
}
