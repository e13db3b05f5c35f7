/*
 * Checks kv::text's printf-like Format and FormatUser, its swscanf- and wcstol-like number
 * readers, UTF-8 conversion and CKvStringW against tables of expected results. Each table case is
 * labelled with SCOPED_TRACE in UTF-8, so a failure names its input. Format takes a list of int or
 * string arguments, which conversions consume in order.
 */
#include <gtest/gtest.h>

#include "platform/kv/base/KvString.h"
#include "platform/kv/base/KvText.h"

using kv::text::Format;

// Every case formats the arguments 2010, 2 and 14. Widths are minimums, so %02d still prints 2010.
// %x stays literal without consuming an argument, which is why the %d after it gets 2010, and a
// lone % at the end is kept.
TEST(KvText, FormatConversions) {
    const struct {
        const char16_t* format;
        std::u16string expected;
    } kCases[] = {
        {u"%04d%02d%02d", u"20100214"},
        {u"%04d年%d月", u"2010年2月"},
        {u"%02d-%02d", u"2010-02"},
        {u"100%%", u"100%"},
        {u"%d%d%d%d", u"2010214%d"},  // a missing argument stays literal
        {u"%x %d", u"%x 2010"},       // unknown conversion stays literal
        {u"end %", u"end %"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(kv::text::ToUtf8(c.format));
        EXPECT_EQ(Format(c.format, {2010, 2, 14}), c.expected);
    }
    EXPECT_EQ(Format(u"%04d", {0}), u"0000");
    // The sign counts in the width and the zeros go after it, so -5 padded to 4 gives -005.
    EXPECT_EQ(Format(u"%04d", {-5}), u"-005");
    EXPECT_EQ(Format(u"[%s]", {u"春节"}), u"[春节]");
    EXPECT_EQ(Format(u"%s", {7}), u"%s");  // wrong type: literal
    // Absurd widths are capped at 999 (a width of 1500 once gave 1500).
    EXPECT_EQ(Format(u"%1500d", {7}).size(), 999u);
    // A width beyond int range is capped too: 999 padded characters plus "|" make 1000.
    EXPECT_EQ(Format(u"%-99999999999s|", {u"x"}).size(), 1000u);
}

TEST(KvText, FormatIntoBufferIsBoundedAndTerminated) {
    char16_t buf[5];
    // The return is the full length, as with snprintf. 123456 plus 年 is 7 units, but only 4 fit
    // before the terminator in a 5-unit buffer.
    size_t n = Format(buf, 5, u"%d年", {123456});
    EXPECT_EQ(n, 7u);
    EXPECT_EQ(std::u16string(buf), u"1234");
    // A zero-size buffer gets nothing written but still yields the length needed.
    n = Format(buf, 0, u"abc", {});
    EXPECT_EQ(n, 3u);
}

TEST(KvText, FormatUserAcceptsOnlyIntAndPercent) {
    // FormatUser formats only a bare %d and %%. %s, %n and any width or flag stay literal. Each %d
    // takes the next argument, so with one argument the later %d stays literal.
    EXPECT_EQ(kv::text::FormatUser(u"%d岁生日", {30}), u"30岁生日");
    EXPECT_EQ(kv::text::FormatUser(u"%s %n %d %d 50%%", {1}), u"%s %n 1 %d 50%");
    EXPECT_EQ(kv::text::FormatUser(u"%5d|%05d|%-d|%d", {7}), u"%5d|%05d|%-d|7");
}

// The width counts the sign and the digits but not leading blanks, while `used` includes the
// blanks. 4294967297 is 2^32 + 1, so it wraps to 1. For 123456789012, subtracting 28 × 2^32 leaves
// 3197704724, which as a signed 32-bit value is -1097262572.
TEST(KvText, ScanIntFollowsSwscanf) {
    const struct {
        const char16_t* text;
        int width;
        bool read;
        int value;
        size_t used;
    } kCases[] = {
        {u"  -42x", 0, true, -42, 5},
        {u"\t12345", 3, true, 123, 4},  // blanks are not counted in the width
        {u"-5", 1, false, 0, 0},         // the sign is
        {u"+", 0, false, 0, 0},
        {u"", 0, false, 0, 0},
        {u"4294967297", 0, true, 1, 10},  // wraps to int
        // Beyond long the value saturates first, as strtol does, so the int
        // is -1 and 0 (it was once the wrapped first eleven digits).
        {u"99999999999999999999", 0, true, -1, 20},
        {u"-99999999999999999999", 0, true, 0, 21},
        {u"123456789012", 0, true, -1097262572, 12},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(kv::text::ToUtf8(c.text));
        int value = 0;
        const char16_t* next = nullptr;
        EXPECT_EQ(kv::text::ScanInt(c.text, c.width, &value, &next), c.read);
        EXPECT_EQ(value, c.value);
        // `next` is checked only when a number was read.
        if (c.read) {
            EXPECT_EQ(static_cast<size_t>(next - c.text), c.used);
        }
    }
}

// Reads up to 4, 2 and 2 characters for year, month and day, and returns how many fields it read.
// In "-1000102" the sign uses one of the year's four characters, giving -100, 01 and 02. In
// "201002x4" the day stops at x, so only two fields are read.
TEST(KvText, ScanDate8FollowsSwscanf) {
    const struct {
        const char16_t* text;
        int fields, y, m, d;
    } kCases[] = {
        {u"20100214", 3, 2010, 2, 14},
        {u"00000515", 3, 0, 5, 15},
        {u"20101399", 3, 2010, 13, 99},   // no range test
        {u"2010", 1, 2010, 0, 0},          // partial read leaves zeros
        {u" 2010 2 3", 3, 2010, 2, 3},     // blanks before each number
        {u"-1000102", 3, -100, 1, 2},      // the sign counts in the width
        {u"abc", 0, 0, 0, 0},
        {u"201002x4", 2, 2010, 2, 0},
        {u"", 0, 0, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(kv::text::ToUtf8(c.text));
        int y = 0, m = 0, d = 0;
        EXPECT_EQ(kv::text::ScanYyyyMmDd(c.text, &y, &m, &d), c.fields);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

// Base 0 picks hex after 0x and octal after a leading 0. With no digits read, `end` stays at the
// start; for "0xZ" in base 16 only the 0 is a number, so `end` is just after it. On overflow the
// value clamps to LONG_MAX or LONG_MIN and `end` still passes every digit; in base 35 the '+' ends
// the 16 digits.
TEST(KvText, WcsToLFollowsWcstol) {
    const struct {
        const char16_t* text;
        int base;
        long value;
        size_t used;
    } kCases[] = {
        {u"  42abc", 10, 42, 4},
        {u"-17", 10, -17, 3},
        {u"0x1F", 0, 31, 4},
        {u"0x1F", 16, 31, 4},
        {u"010", 0, 8, 3},
        {u"abc", 10, 0, 0},
        {u"0xZ", 16, 0, 1},
        {u"99999999999999999999", 10, LONG_MAX, 20},
        {u"-99999999999999999999", 10, LONG_MIN, 21},
        // Values whose next step passes 2^64 once wrapped back into range.
        {u"18446744073709551620", 10, LONG_MAX, 20},
        {u"-92233720368547758080", 10, LONG_MIN, 21},
        {u"HHHHXXXXXXXXXXXX+", 35, LONG_MAX, 16},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(kv::text::ToUtf8(c.text));
        const char16_t* end = nullptr;
        EXPECT_EQ(kv::text::WcsToL(c.text, &end, c.base), c.value);
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.used);
    }
}

TEST(KvText, Utf8RoundTripAndReplacement) {
    std::u16string s = u"农历 😀 A";
    EXPECT_EQ(kv::text::FromUtf8(kv::text::ToUtf8(s)), s);
    // An invalid byte and a truncated sequence at the end each become one U+FFFD.
    EXPECT_EQ(kv::text::FromUtf8("a\xFF" "b\xE4\xB8"), u"a\uFFFDb\uFFFD");
    // A lone surrogate is not encoded as it stands; it comes out as the replacement character.
    EXPECT_EQ(kv::text::ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(CKvStringW, AssignAppendRead) {
    CKvStringW s(u"正月");
    s += u"初一";
    EXPECT_EQ(s, std::u16string_view(u"正月初一"));
    // GetLength counts UTF-16 units: four characters here.
    EXPECT_EQ(s.GetLength(), 4);
    // Assigning null empties the string, and C_Str still returns a terminated buffer.
    s.Assign(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.C_Str()[0], 0);
}
