// Fuzzes kv::text::Format and kv::text::FormatUser against a reference built on
// the C library's swprintf, one conversion at a time.
//
// Input layout:
//   byte 0        argument count (% 7); 0xFF passes a null format
//   byte 1        capacity of the bounded buffer: below 0xC0 it is taken
//                 modulo (full length + 2), so cuts land near the end;
//                 from 0xC0 it is byte - 0xC0 (0..63)
//   per argument  a kind byte: even = int, then 4 bytes little-endian;
//                 odd = text of (kind >> 1) & 15 units, one byte per unit
//   the rest      the format, one byte per unit
// A byte below 0x80 is that ASCII unit; a byte from 0x80 picks an odd unit
// (surrogates, noncharacters, CJK, full-width '%' and 'd').
//
// Checked besides memory safety (the arguments and the buffer are exactly
// as large as given, so ASan sees any read or write past them):
//   - Format equals the reference: %d with flags '0' and '-' and a width
//     (capped at 999), %s, %%; a conversion whose argument is missing or of
//     the other type consumes that argument and stays literal text, and so
//     does every other % sequence;
//   - Format into `capacity` units returns the full length, writes the
//     result's prefix and always terminates it within the buffer;
//   - FormatUser equals the reference with only a bare %d (no flags, no
//     width) and %% converting; "%5d" and the like stay literal text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/kv/base/KvText.h"

namespace {

const char16_t kOdd[16] = {0x4E2D, 0xD800, 0xDFFF, 0xFFFF, 0xFEFF, 0x5E74, 0x2028, 0xFF05,
                           0xFF44, 0x0085, 0x00A0, 0x3000, 0x0660, 0xFFFD, 0xDBFF, 0xDC00};

char16_t Unit(uint8_t b) { return b < 0x80 ? char16_t(b) : kOdd[b & 15]; }

struct Arg {
    bool isText;
    int number;
    std::u16string text;  // no zero unit inside
};

std::u16string FromWide(const wchar_t* w, int n) {
    std::u16string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char16_t>(w[i]));
    return s;
}

std::u16string Swprintf(const std::wstring& pattern, int width, const Arg& a) {
    static wchar_t buf[4096];
    int n;
    if (a.isText) {
        std::wstring w(a.text.begin(), a.text.end());
        n = std::swprintf(buf, 4096, pattern.c_str(), width, w.c_str());
    } else {
        n = std::swprintf(buf, 4096, pattern.c_str(), width, a.number);
    }
    if (n < 0) std::abort();
    return FromWide(buf, n);
}

// What the format gives by the rules above; `strings` = %s converts.
std::u16string Reference(const std::u16string& f, const std::vector<Arg>& args, bool strings) {
    std::u16string out;
    size_t next = 0, i = 0;
    while (i < f.size()) {
        if (f[i] != u'%') {
            out += f[i++];
            continue;
        }
        const size_t start = i++;
        if (i < f.size() && f[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        if (!strings && (i >= f.size() || f[i] != u'd')) {  // user text: only a bare %d converts
            out += u'%';
            continue;
        }
        bool zero = false, left = false;
        for (; i < f.size() && (f[i] == u'0' || f[i] == u'-'); ++i) (f[i] == u'0' ? zero : left) = true;
        int width = 0;
        for (; i < f.size() && f[i] >= u'0' && f[i] <= u'9'; ++i) width = std::min(width * 10 + (f[i] - u'0'), 999);
        const char16_t conv = i < f.size() ? f[i] : 0;
        const bool isConv = conv == u'd' || (conv == u's' && strings);
        if (isConv && next < args.size()) {
            const Arg& a = args[next++];
            if (conv == u'd' && !a.isText) {
                out += Swprintf(std::wstring(L"%") + (left ? L"-" : L"") + (zero ? L"0" : L"") + L"*d", width, a);
                ++i;
                continue;
            }
            if (conv == u's' && a.isText) {  // '0' means nothing for a text: blanks pad it
                out += Swprintf(left ? L"%-*ls" : L"%*ls", width, a);
                ++i;
                continue;
            }
        }
        const size_t stop = isConv ? i + 1 : i;
        out.append(f, start, stop - start);
        i = stop;
    }
    return out;
}

// Calls fn with an initializer_list holding exactly the elements of v.
template <typename T, typename Fn>
auto WithList(const std::vector<T>& v, Fn fn) {
    switch (v.size()) {
        case 0: return fn(std::initializer_list<T>{});
        case 1: return fn({v[0]});
        case 2: return fn({v[0], v[1]});
        case 3: return fn({v[0], v[1], v[2]});
        case 4: return fn({v[0], v[1], v[2], v[3]});
        case 5: return fn({v[0], v[1], v[2], v[3], v[4]});
        default: return fn({v[0], v[1], v[2], v[3], v[4], v[5]});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool nullFormat = data[0] == 0xFF;
    const size_t argCount = data[0] % 7;
    const uint8_t capByte = data[1];
    size_t pos = 2;

    std::vector<Arg> args;
    while (args.size() < argCount && pos < size) {
        const uint8_t kind = data[pos++];
        Arg a{(kind & 1) != 0, 0, {}};
        if (a.isText) {
            for (size_t k = 0, n = (kind >> 1) & 15; k < n && pos < size; ++k, ++pos)
                a.text.push_back(data[pos] ? Unit(data[pos]) : u'0');
        } else {
            uint32_t v = 0;
            for (int k = 0; k < 4 && pos < size; ++k, ++pos) v |= uint32_t(data[pos]) << (8 * k);
            a.number = static_cast<int>(v);
        }
        args.push_back(std::move(a));
    }
    std::u16string format;
    for (; pos < size && data[pos]; ++pos) format.push_back(Unit(data[pos]));

    // Every argument lives in its own exactly sized allocation.
    std::vector<std::unique_ptr<char16_t[]>> texts;
    std::vector<kv::text::FormatArg> formatArgs;
    std::vector<int> userArgs;
    for (const Arg& a : args) {
        if (a.isText) {
            texts.emplace_back(new char16_t[a.text.size() + 1]);
            std::copy(a.text.begin(), a.text.end(), texts.back().get());
            texts.back()[a.text.size()] = 0;
            formatArgs.emplace_back(static_cast<const char16_t*>(texts.back().get()));
        } else {
            formatArgs.emplace_back(a.number);
        }
        userArgs.push_back(a.isText ? static_cast<int>(a.text.size()) : a.number);
    }
    std::unique_ptr<char16_t[]> fmt(new char16_t[format.size() + 1]);
    std::copy(format.begin(), format.end(), fmt.get());
    fmt[format.size()] = 0;
    const char16_t* f = nullFormat ? nullptr : fmt.get();

    const std::u16string full = WithList(formatArgs, [&](std::initializer_list<kv::text::FormatArg> l) {
        return kv::text::Format(f, l);
    });
    if (full != (nullFormat ? std::u16string() : Reference(format, args, true))) std::abort();

    const size_t capacity = capByte < 0xC0 ? capByte % (full.size() + 2) : capByte - 0xC0;
    std::unique_ptr<char16_t[]> buf(capacity ? new char16_t[capacity] : nullptr);
    for (size_t k = 0; k < capacity; ++k) buf[k] = 0xBEEF;
    const size_t n = WithList(formatArgs, [&](std::initializer_list<kv::text::FormatArg> l) {
        return kv::text::Format(buf.get(), capacity, f, l);
    });
    if (n != full.size()) std::abort();
    if (capacity) {
        const size_t kept = std::min(n, capacity - 1);
        if (buf[kept] != 0) std::abort();
        if (full.compare(0, kept, buf.get(), kept) != 0) std::abort();
    }

    std::vector<Arg> ints;
    for (int v : userArgs) ints.push_back({false, v, {}});
    const std::u16string user = WithList(userArgs, [&](std::initializer_list<int> l) {
        return kv::text::FormatUser(f, l);
    });
    if (user != (nullFormat ? std::u16string() : Reference(format, ints, false))) std::abort();
    return 0;
}
