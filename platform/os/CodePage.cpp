/*
 * Converts between GB18030 bytes and UTF-16 through iconv, with an ASCII-only shortcut in each
 * direction that copies units unchanged. Each direction has its own thread_local Converter, which
 * is reset before each conversion. Output is gathered through a 1024-byte buffer in a loop: E2BIG
 * only means the buffer filled, and any other error emits one replacement and skips ahead.
 */
#include "platform/os/CodePage.h"

#include <errno.h>
#include <iconv.h>

#include <cstring>

namespace os {

namespace {

// One converter per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        // iconv_open reports failure as (iconv_t)-1, so only a descriptor that was really opened
        // is closed.
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return cd_; }
    // Null input and output pointers return the descriptor to its initial shift state.
    void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

bool AllAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::u16string AnsiToUtf16(std::string_view bytes) {
    std::u16string out;
    if (AllAscii(bytes)) {
        out.assign(bytes.begin(), bytes.end());
        return out;
    }
    thread_local Converter conv("UTF-16LE", "GB18030");
    out.reserve(bytes.size());
    if (!conv.Ok()) {
        // Without a converter, ASCII bytes pass through and every other byte becomes U+FFFD.
        for (unsigned char c : bytes) out += c < 0x80 ? char16_t(c) : char16_t(0xFFFD);
        return out;
    }
    conv.Reset();
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buf[1024];
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        size_t r = iconv(conv.Get(), &in, &inLeft, &o, &oLeft);
        // Each UTF-16LE unit is two bytes, low byte first, and they are assembled explicitly so
        // the host's byte order does not matter.
        size_t produced = (sizeof buf - oLeft) / 2;
        for (size_t i = 0; i < produced; ++i) {
            unsigned char lo = static_cast<unsigned char>(buf[2 * i]);
            unsigned char hi = static_cast<unsigned char>(buf[2 * i + 1]);
            out += static_cast<char16_t>(lo | (hi << 8));
        }
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // EILSEQ or a truncated sequence at the end: one replacement per
            // bad byte, then go on with the next byte.
            unsigned char bad = static_cast<unsigned char>(*in);
            // On error, in points at the offending byte; replacing and skipping it means the loop
            // always makes progress.
            out += (bad == 0x80) ? char16_t(0x20AC) : char16_t(0xFFFD);
            ++in;
            --inLeft;
            conv.Reset();
        }
    }
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
    std::string out;
    bool ascii = true;
    for (char16_t c : text)
        if (c >= 0x80) { ascii = false; break; }
    if (ascii) {
        out.assign(text.begin(), text.end());
        return out;
    }
    thread_local Converter conv("GB18030", "UTF-16LE");
    // Unpaired surrogates cannot be written; they become '?'.
    std::u16string clean(text);
    for (size_t i = 0; i < clean.size(); ++i) {
        char16_t c = clean[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < clean.size() && clean[i + 1] >= 0xDC00 && clean[i + 1] <= 0xDFFF) {
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            clean[i] = u'?';
        }
    }
    if (!conv.Ok()) {
        for (char16_t c : clean) out += c < 0x80 ? char(c) : '?';
        return out;
    }
    conv.Reset();
    // The units are laid out as little-endian bytes to match the converter's UTF-16LE source,
    // whatever the host's order.
    std::string le(clean.size() * 2, '\0');
    for (size_t i = 0; i < clean.size(); ++i) {
        le[2 * i] = static_cast<char>(clean[i] & 0xFF);
        le[2 * i + 1] = static_cast<char>(clean[i] >> 8);
    }
    char* in = le.data();
    size_t inLeft = le.size();
    char buf[1024];
    out.reserve(clean.size() * 2);
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        size_t r = iconv(conv.Get(), &in, &inLeft, &o, &oLeft);
        out.append(buf, sizeof buf - oLeft);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out += '?';
            // One unit, two bytes, is skipped for each character that cannot be converted.
            size_t skip = inLeft >= 2 ? 2 : inLeft;
            in += skip;
            inLeft -= skip;
            conv.Reset();
        }
    }
    // Flush any shift state (none for GB18030, but keep iconv's contract).
    char* o = buf;
    size_t oLeft = sizeof buf;
    // Null input asks iconv to write any closing shift sequence into buf.
    iconv(conv.Get(), nullptr, nullptr, &o, &oLeft);
    out.append(buf, sizeof buf - oLeft);
    return out;
}

}  // namespace os
