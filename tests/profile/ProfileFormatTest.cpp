// The text rules of profile files: headers, section extents, the key search
// and its quirk, value extents and the four ways a write changes the text.
#include <gtest/gtest.h>

#include "platform/kv/base/KvText.h"
#include "profile/ProfileFormat.h"

using profile::ApplyWrite;
using profile::ReadValue;

namespace {

std::string U8(std::u16string_view s) { return kv::text::ToUtf8(s); }

// The section index must find exactly what the scan finds, on texts that
// bend the header rules (line ends, brackets, repeats, the text's end).
TEST(ProfileFormat, SectionIndexAgreesWithTheScan) {
    const std::u16string_view kTexts[] = {
        u"[A]\r\n  k=v\r\n[B]\r\n  k=w",
        u"[A]\n[A]\n[B]",                 // a repeated header: the first counts
        u"x[A]\n[A]\r\n",                // not at a line start, then at one
        u"[A]\r",                          // CR at the end does not end the line
        u"[A]\r\r\n[B]\n",               // two CRs
        u"[A]]\n[A]\n",                   // a name with a bracket (not indexed)
        u"[A]x\n[A] \n[A]\n[",           // a '[' as the text's last unit ends nothing
        u"[A]\n[\n[B]\n",
        u"[]\n[A]",                        // an empty header
        u"\n[A]\n[\r\n",
        u"[A\n]\n[A]\n",
        u"",
    };
    const std::u16string_view kNames[] = {u"A", u"B", u"A]", u"[A", u"", u"C", u"A\n"};
    for (std::u16string_view text : kTexts) {
        SCOPED_TRACE(U8(text));
        profile::SectionIndex index(text);
        for (std::u16string_view name : kNames) {
            SCOPED_TRACE(U8(name));
            profile::SectionExtent scan, indexed;
            bool found = profile::FindSection(text, name, &scan);
            ASSERT_EQ(index.Find(text, name, &indexed), found);
            if (found) {
                EXPECT_EQ(indexed.begin, scan.begin);
                EXPECT_EQ(indexed.end, scan.end);
                EXPECT_EQ(indexed.last, scan.last);
            }
        }
    }
}

TEST(ProfileFormat, Read) {
    const struct {
        const char* name;
        std::u16string_view text, section, key;
        bool found;
        std::u16string_view value;
    } kCases[] = {
        {"crlf", u"[A]\r\n  k=v\r\n  j=w", u"A", u"k", true, u"v"},
        {"lf only", u"[A]\n  k=v\n  j=w", u"A", u"k", true, u"v"},
        {"last line without end", u"[A]\r\n  k=v\r\n  j=w", u"A", u"j", true, u"w"},
        {"empty value", u"[A]\r\n  k=\r\n", u"A", u"k", true, u""},
        {"empty value at end", u"[A]\r\n  k=", u"A", u"k", true, u""},
        {"value kept as is", u"[A]\r\nk= a = b \r\n", u"A", u"k", true, u" a = b "},
        // Only one CR before the LF is dropped; a CR without LF stays.
        {"two CRs", u"[A]\r\n  k=v\r\r\n", u"A", u"k", true, u"v\r"},
        {"CR at end", u"[A]\r\n  k=v\r", u"A", u"k", true, u"v\r"},
        // The key match does not look before the key: AK's line answers K.
        {"longer key first", u"[A]\r\n  AK=1\r\n  K=2", u"A", u"K", true, u"1"},
        {"longer key after", u"[A]\r\n  K=2\r\n  AK=1", u"A", u"K", true, u"2"},
        {"key without =", u"[A]\r\n  K 3\r\n  K=4", u"A", u"K", true, u"4"},
        {"blank before =", u"[A]\r\n  K =3", u"A", u"K", false, u""},
        {"key case matters", u"[A]\r\n  k=1", u"A", u"K", false, u""},
        {"key in next section", u"[A]\r\n  j=1\r\n[B]\r\n  k=2", u"A", u"k", false, u""},
        {"second section", u"[A]\r\n  k=1\r\n[B]\r\n  k=2", u"B", u"k", true, u"2"},
        {"section case matters", u"[a]\r\n  k=1", u"A", u"k", false, u""},
        {"header with trailing blank", u"[A] \r\n  k=1", u"A", u"k", false, u""},
        {"indented header", u"  [A]\r\n  k=1", u"A", u"k", false, u""},
        {"blank inside brackets", u"[ A]\r\n  k=1", u"A", u"k", false, u""},
        {"header at end of text", u"[B]\r\n  k=1\r\n[A]", u"A", u"k", false, u""},
        {"header after LF only", u"x\n[A]\nk=1", u"A", u"k", true, u"1"},
        // A section name inside a value or as a key is not a header.
        {"name only in value", u"[B]\r\n  k=[A]\r\n  j=2", u"A", u"j", false, u""},
        {"name only as key", u"[B]\r\n  A=1", u"A", u"A", false, u""},
        // An unframed occurrence is skipped, the framed one later is found.
        {"framed after unframed", u"[AA]\r\n[A]\r\nk=1", u"A", u"k", true, u"1"},
        // A '[' that is the last unit does not end the extent...
        {"bracket last", u"[A]\r\n  k=1\r\n[", u"A", u"k", true, u"1"},
        // ...but one that begins a line ends it, header or not.
        {"bracket line ends extent", u"[A]\r\n  j=1\r\n[x\r\n  k=2", u"A", u"k", false, u""},
        // A mid-line '[' does not end it.
        {"mid-line bracket", u"[A]\r\n  j=[x\r\n  k=2", u"A", u"k", true, u"2"},
        {"empty text", u"", u"A", u"k", false, u""},
        {"empty key", u"[A]\r\n=1", u"A", u"", false, u""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::u16string value = u"unchanged";
        EXPECT_EQ(ReadValue(c.text, c.section, c.key, &value), c.found);
        if (c.found) {
            EXPECT_EQ(U8(value), U8(c.value));
        }
    }
}

TEST(ProfileFormat, Write) {
    const struct {
        const char* name;
        std::u16string_view text, section, key, value, expected;
    } kCases[] = {
        {"replace inside", u"[A]\r\n  k=old\r\n  j=1", u"A", u"k", u"new", u"[A]\r\n  k=new\r\n  j=1"},
        {"replace last line", u"[A]\r\n  k=old", u"A", u"k", u"n", u"[A]\r\n  k=n"},
        {"replace keeps LF", u"[A]\n  k=old\n[B]\n", u"A", u"k", u"12", u"[A]\n  k=12\n[B]\n"},
        {"replace with empty", u"[A]\r\n  k=old\r\n", u"A", u"k", u"", u"[A]\r\n  k=\r\n"},
        // The quirk also picks where a write lands.
        {"replace via longer key", u"[A]\r\n  AK=1\r\n", u"A", u"K", u"9", u"[A]\r\n  AK=9\r\n"},
        {"insert before next section", u"[A]\r\n  j=1\r\n[B]\r\n  x=2", u"A", u"k", u"v",
         u"[A]\r\n  j=1\r\n  k=v\r\n[B]\r\n  x=2"},
        {"insert into LF file", u"[A]\n  j=1\n[B]\n", u"A", u"k", u"v", u"[A]\n  j=1\n  k=v\r\n[B]\n"},
        {"append to last section", u"[A]\r\n  j=1\r\n[B]\r\n  x=2", u"B", u"k", u"v",
         u"[A]\r\n  j=1\r\n[B]\r\n  x=2\r\n  k=v"},
        {"append after line end", u"[A]\r\n  j=1\r\n", u"A", u"k", u"v", u"[A]\r\n  j=1\r\n\r\n  k=v"},
        {"new section", u"[A]\r\n  j=1", u"B", u"k", u"v", u"[A]\r\n  j=1\r\n[B]\r\n  k=v"},
        {"mark only", u"", u"B", u"k", u"v", u"[B]\r\n  k=v"},
        {"header with blank is no header", u"[B] \r\n  k=1", u"B", u"k", u"2",
         u"[B] \r\n  k=1\r\n[B]\r\n  k=2"},
        {"other text kept", u"; note\r\n[A]\r\n# c\r\n  k=1\r\n", u"A", u"k", u"2",
         u"; note\r\n[A]\r\n# c\r\n  k=2\r\n"},
        {"trailing bracket", u"[A]\r\n  j=1\r\n[", u"A", u"k", u"v", u"[A]\r\n  j=1\r\n[\r\n  k=v"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(U8(ApplyWrite(c.text, c.section, c.key, c.value)), U8(c.expected));
    }
}

// Writing the key then reading it gives the value back, whatever case of
// the writer was taken.
TEST(ProfileFormat, WriteThenRead) {
    std::u16string text;
    const struct {
        std::u16string_view section, key, value;
    } kSteps[] = {
        {u"S", u"a", u"1"}, {u"T", u"b", u"2"}, {u"S", u"c", u"3"},
        {u"S", u"a", u"44"}, {u"T", u"b", u""}, {u"U", u"ab", u"x=y"},
    };
    for (const auto& s : kSteps) {
        text = ApplyWrite(text, s.section, s.key, s.value);
        std::u16string got;
        ASSERT_TRUE(ReadValue(text, s.section, s.key, &got)) << U8(text);
        EXPECT_EQ(U8(got), U8(s.value));
    }
    EXPECT_EQ(U8(text), "[S]\r\n  a=44\r\n  c=3\r\n[T]\r\n  b=\r\n[U]\r\n  ab=x=y");
}

}  // namespace
