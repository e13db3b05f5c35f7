/*
 * Converts between UTF-8 and UTF-16, replacing each malformed piece with U+FFFD, formats UTF-16
 * text printf-style, and parses integers as scanf's %d and wcstol do. Formatting writes through
 * Sink, which counts every character but stores only what fits, so Format and FormatUser run
 * FormatInto twice: once without a buffer to learn the length, then into a buffer one larger for
 * the terminator. FormatInto pulls one argument per conversion through a callback, which lets the
 * typed and the int-only entry points share it.
 */
#include "platform/kv/base/KvText.h"

#include <algorithm>
#include <climits>

namespace kv::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One to four bytes by range; e.g. U+4E2D is below 0x10000 and becomes E4 B8 AD.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Beyond the BMP a surrogate pair is written: U+1F600 minus 0x10000 is 0xF600, giving 0xD83D then
// 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;  // 20 bits left
        out += static_cast<char16_t>(0xD800 | (cp >> 10));
        out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    }
}

bool IsBlank(char16_t c) {
    // iswspace for the characters a list or profile file can hold.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Output cursor that counts everything but stores only what fits.
struct Sink {
    char16_t* out;
    size_t capacity;
    size_t length = 0;
    void Put(char16_t c) {
        // One slot is kept for the terminator: capacity 4 stores at most 3 characters, and
        // capacity 0 with a null buffer stores none while length still counts.
        if (length + 1 < capacity) out[length] = c;
        ++length;
    }
    void Put(std::u16string_view s) {
        for (char16_t c : s) Put(c);
    }
};

std::u16string IntText(long long v) {
    std::u16string digits;
    bool neg = v < 0;
    // Negating in unsigned arithmetic keeps LLONG_MIN representable; the do-while makes 0 give
    // "0".
    unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + u % 10));
        u /= 10;
    } while (u);
    if (neg) digits.insert(digits.begin(), u'-');
    return digits;
}

// Formats one %d with its flags and width.
void PutInt(Sink& sink, int value, bool zero, bool left, int width) {
    std::u16string text = IntText(value);
    int pad = width - static_cast<int>(text.size());
    if (pad <= 0) {
        sink.Put(text);
    } else if (left) {
        sink.Put(text);
        for (int i = 0; i < pad; ++i) sink.Put(u' ');
    } else if (zero) {
        // Zero padding goes after the sign: -5 at width 4 gives "-005"; with left it gives "-5  ",
        // and otherwise "  -5".
        size_t sign = (text[0] == u'-') ? 1 : 0;
        if (sign) sink.Put(u'-');
        for (int i = 0; i < pad; ++i) sink.Put(u'0');
        sink.Put(std::u16string_view(text).substr(sign));
    } else {
        for (int i = 0; i < pad; ++i) sink.Put(u' ');
        sink.Put(text);
    }
}

// `strings` false is the user-text mode: only a bare %d and %% convert.
template <typename NextArg>
size_t FormatInto(Sink& sink, const char16_t* f, bool strings, NextArg next) {
    if (!f) return 0;
    while (*f) {
        if (*f != u'%') {
            sink.Put(*f++);
            continue;
        }
        const char16_t* start = f++;
        if (*f == u'%') {
            sink.Put(u'%');
            ++f;
            continue;
        }
        // In user mode "%5d" puts the '%' out and the loop then copies "5d" as plain text.
        if (!strings && *f != u'd') {  // flags, widths and other letters stay literal
            sink.Put(u'%');
            continue;
        }
        bool zero = false, left = false;
        while (*f == u'0' || *f == u'-') {
            if (*f == u'0') zero = true; else left = true;
            ++f;
        }
        int width = 0;  // absurd widths are capped at 999
        for (; *f >= u'0' && *f <= u'9'; ++f) width = std::min(width * 10 + (*f - u'0'), 999);
        bool done = false;
        if (*f == u'd') {
            const int* v = nullptr;
            const char16_t* unused = nullptr;
            // When the arguments have run out, or the next one is a string rather than an int, the
            // %d stays as written; an argument that is there is used up either way.
            if (next(&v, &unused) && v) {
                PutInt(sink, *v, zero, left, width);
                done = true;
            }
        } else if (*f == u's' && strings) {
            const int* unused = nullptr;
            const char16_t* s = nullptr;
            bool have = next(&unused, &s);
            // unused stays null only when the argument was a string; a null string prints as empty
            // text.
            if (have && !unused) {
                std::u16string_view text = s ? std::u16string_view(s) : std::u16string_view();
                int pad = width - static_cast<int>(text.size());
                if (!left) for (int i = 0; i < pad; ++i) sink.Put(u' ');
                sink.Put(text);
                if (left) for (int i = 0; i < pad; ++i) sink.Put(u' ');
                done = true;
            }
        }
        if (done) {
            ++f;
        } else {
            // Not a conversion we make: copy the sequence as it stands.
            const char16_t* stop = (*f == u'd' || (*f == u's' && strings)) ? f + 1 : f;
            for (const char16_t* p = start; p < stop; ++p) sink.Put(*p);
            f = stop;
        }
    }
    return sink.length;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    // Each UTF-16 unit gives at most 3 bytes and a pair of units gives 4, so this reserve is
    // always enough.
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 combines to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner becomes U+FFFD.
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t cp;
        int extra;
        // C0, C1 and F5 to FF never start a valid sequence, nor does a stray continuation byte 80
        // to BF; each of them gives one U+FFFD.
        if (b < 0x80) { cp = b; extra = 0; }
        else if (b >= 0xC2 && b <= 0xDF) { cp = b & 0x1F; extra = 1; }
        else if (b >= 0xE0 && b <= 0xEF) { cp = b & 0x0F; extra = 2; }
        else if (b >= 0xF0 && b <= 0xF4) { cp = b & 0x07; extra = 3; }
        else { AppendUtf16(out, kReplacement); ++i; continue; }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            // A truncated sequence stops at the first byte that is not a continuation byte.
            if (j >= n || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        // Reject overlong forms, surrogates and values past U+10FFFF.
        if (ok && ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            AppendUtf16(out, kReplacement);
            // The lead byte and the continuation bytes already read are skipped together: E4 B8 41
            // gives one U+FFFD then 'A', and the overlong E0 80 80 gives a single U+FFFD.
            i = (j > i + 1) ? j : i + 1;
            continue;
        }
        AppendUtf16(out, cp);
        i = j;
    }
    return out;
}

size_t Length(const char16_t* text) {
    if (!text) return 0;
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

size_t Format(char16_t* out, size_t capacity, const char16_t* format, std::initializer_list<FormatArg> args) {
    Sink sink{out, capacity};
    auto it = args.begin();
    auto next = [&](const int** i, const char16_t** s) {
        if (it == args.end()) return false;
        // An int argument fills *i; any other holds a string pointer and fills *s.
        if (const int* v = std::get_if<int>(&*it)) *i = v;
        else *s = std::get<const char16_t*>(*it);
        ++it;
        return true;
    };
    size_t n = FormatInto(sink, format, true, next);
    // Terminated at the end of the text, or in the last slot when truncated: capacity 4 for six
    // characters stores three plus the terminator, and 6 is returned.
    if (capacity > 0) out[n < capacity ? n : capacity - 1] = 0;
    return n;
}

std::u16string Format(const char16_t* format, std::initializer_list<FormatArg> args) {
    // The first pass only measures; the second fills a buffer one longer so the terminator fits,
    // then resize drops it.
    size_t n = Format(nullptr, 0, format, args);
    std::u16string s(n + 1, u'\0');
    Format(s.data(), s.size(), format, args);
    s.resize(n);
    return s;
}

std::u16string FormatUser(const char16_t* format, std::initializer_list<int> args) {
    // User text formats with ints only and in user mode, so flags, widths and %s stay literal.
    auto once = [&](char16_t* out, size_t cap) {
        Sink sink{out, cap};
        auto it = args.begin();
        auto next = [&](const int** i, const char16_t**) {
            if (it == args.end()) return false;
            *i = &*it++;
            return true;
        };
        return FormatInto(sink, format, false, next);
    };
    size_t n = once(nullptr, 0);
    std::u16string s(n + 1, u'\0');
    once(s.data(), s.size());
    s.resize(n);
    return s;
}

bool ScanInt(const char16_t* text, int width, int* value, const char16_t** next) {
    if (!text) return false;
    const char16_t* p = text;
    while (*p && IsBlank(*p)) ++p;
    // The width limits the sign and digits together, not the leading blanks; 0 or less means no
    // limit.
    int limit = width > 0 ? width : INT_MAX;
    int used = 0;
    bool neg = false;
    if ((*p == u'+' || *p == u'-') && used < limit) {
        neg = *p == u'-';
        ++p;
        ++used;
    }
    // The digits convert as strtol does (saturating at LONG_MIN/LONG_MAX),
    // then wrap to int, as the C library's %d stores them.
    const unsigned long long most = neg ? static_cast<unsigned long long>(LONG_MAX) + 1 : LONG_MAX;
    unsigned long long v = 0;  // 0..most, or most + 1 once out of range
    int digits = 0;
    while (used < limit && *p >= u'0' && *p <= u'9') {
        const unsigned d = *p - u'0';
        v = (v <= (most - d) / 10) ? v * 10 + d : most + 1;
        ++p;
        ++used;
        ++digits;
    }
    // Without digits it returns false, leaving *value and *next untouched.
    if (!digits) return false;
    long n;
    // Out of range gives LONG_MIN or LONG_MAX, which the cast to int then wraps.
    if (v > most) n = neg ? LONG_MIN : LONG_MAX;
    else n = neg ? static_cast<long>(0ULL - v) : static_cast<long>(v);
    *value = static_cast<int>(n);  // modular
    if (next) *next = p;
    return true;
}

int ScanYyyyMmDd(const char16_t* text, int* year, int* month, int* day) {
    const char16_t* p = text;
    int* fields[3] = {year, month, day};
    const int widths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        int v;
        // Returns how many fields were read: "12345678" gives 1234, 56, 78 and 3, while "12ab"
        // sets only year to 12 and gives 1.
        if (!ScanInt(p, widths[i], &v, &p)) return i;
        *fields[i] = v;
    }
    return 3;
}

long WcsToL(const char16_t* text, const char16_t** end, int base) {
    // end starts at text, so any failure reports nothing consumed, blanks and sign included.
    if (end) *end = text;
    if (!text) return 0;
    const char16_t* p = text;
    while (*p && IsBlank(*p)) ++p;
    bool neg = false;
    if (*p == u'+' || *p == u'-') {
        neg = *p == u'-';
        ++p;
    }
    auto digit = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'z') return c - u'a' + 10;
        if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
        // 99 is above every base, so any other character ends the digit loop.
        return 99;
    };
    // "0x" counts as a prefix only before a hex digit: base 0 reads "0x1A" as 26, while "0xg"
    // falls to base 8 and reads only the "0".
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && digit(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        // A leading 0 means octal: "017" gives 15.
        base = (p[0] == u'0') ? 8 : 10;
    }
    if (base < 2 || base > 36) return 0;
    unsigned long long v = 0;
    bool overflow = false, any = false;
    const unsigned long long limit = neg ? static_cast<unsigned long long>(LONG_MAX) + 1 : LONG_MAX;
    // Digits after an overflow are still consumed, so end lands past all of them.
    for (; digit(*p) < base; ++p) {
        any = true;
        // Tested before multiplying: v * base itself can pass 2^64.
        const unsigned d = digit(*p);
        if (!overflow && v <= (limit - d) / base) v = v * base + d;
        else overflow = true;
    }
    if (!any) return 0;
    if (end) *end = p;
    if (overflow) return neg ? LONG_MIN : LONG_MAX;
    return neg ? static_cast<long>(0ULL - v) : static_cast<long>(v);
}

}  // namespace kv::text
