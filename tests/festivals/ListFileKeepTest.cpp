// A loaded list written back: the same form, the same line ends, every line
// the reader skipped in its place, and only the changed records rewritten.
#include <gtest/gtest.h>

#include "festivals/FestivalStore.h"
#include "festivals/ListFileWriter.h"
#include "platform/os/CodePage.h"
#include "tests/festivals/TestFiles.h"

using festtest::Dump;

namespace {

// A list as people leave it: a comment of their own, an unknown section, a
// birthday without its detail field, a reminder word the reader does not
// know, CR LF on one line, and an unterminated last line.
const char* const kKeptList =
    "# 家里的节日\n"
    "#农历生日\n"
    "[LunarBirth]\n"
    "19550826|爸爸|爸爸%d岁生日\n"
    "19600101|妈妈\n"
    "1980316|短日期|date without zero padding\r\n"
    "[Custom]\n"
    "1|x|y\n"
    "#公历节日\n"
    "[Solar]\n"
    "00001001|国庆|国庆节\n"
    "#公历提醒\n"
    "[SolarRemind]\n"
    "1|每两周|倒垃圾\n"
    "5|每周|周五\n"
    "tail without line feed";

struct Form {
    const char* name;
    TextEncoding encoding;
    std::string (*encode)(const std::string& utf8);
};
const Form kForms[] = {
    {"GB18030", TextEncoding::NoMark, [](const std::string& t) { return os::Utf16ToAnsi(kv::text::FromUtf8(t)); }},
    {"UTF-16LE", TextEncoding::Utf16LeMark, [](const std::string& t) { return festtest::Utf16Bytes(t, false); }},
    {"UTF-16BE", TextEncoding::Utf16BeMark, [](const std::string& t) { return festtest::Utf16Bytes(t, true); }},
    {"UTF-8-BOM", TextEncoding::Utf8Mark, [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
    {"UTF-8", TextEncoding::Utf8NoMark, [](const std::string& t) { return t; }},
};

// Replaces the first occurrence of `from` in `text` by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(ListFileKeep, UnchangedListSavesByteForByteInEveryForm) {
    festtest::TempFolder dir;
    for (const Form& f : kForms) {
        SCOPED_TRACE(f.name);
        const std::string bytes = f.encode(kKeptList);
        festtest::WriteBytes(dir.File("in.txt"), bytes);
        FestivalStore store;
        ASSERT_TRUE(store.Load(dir.WideFile("in.txt")));
        EXPECT_EQ(store.FileEncoding(), f.encoding);
        EXPECT_FALSE(store.HasUnsavedChanges());
        ASSERT_TRUE(store.Save(dir.WideFile("out.txt")));
        EXPECT_EQ(festtest::ReadBytes(dir.File("out.txt")), bytes);
    }
}

TEST(ListFileKeep, EditsChangeOnlyTheirOwnLines) {
    const std::string text = kKeptList;
    const struct {
        const char* name;
        void (*edit)(FestivalStore& store);
        std::string expected;  // UTF-8 text of the saved file
    } kCases[] = {
        {"add a lunar birthday: after the last record of its section",
         [](FestivalStore& s) {
             const FestivalRecord r = festtest::MakeRecord(LunarBirth, 1990, 2, 30, u"小弟", u"小弟生日");
             s.AddCopy(&r);
         },
         Replaced(text, "date without zero padding\r\n", "date without zero padding\r\n19900230|小弟|小弟生日\n")},
        {"add to a section the file lacks: before the unterminated last line",
         [](FestivalStore& s) {
             const FestivalRecord r = festtest::MakeRecord(SolarHoliday, 0, 5, 1, u"劳动节", u"放假");
             s.AddCopy(&r);
         },
         Replaced(text, "tail without", "#公历假日\n[SolarHoliday]\n00000501|劳动节|放假\ntail without")},
        {"add a reminder",
         [](FestivalStore& s) {
             const FestivalRecord r = festtest::MakeRecord(SolarRemind, 15, 0, 0, nullptr, u"交房租", Monthly);
             s.AddCopy(&r);
         },
         Replaced(text, "5|每周|周五\n", "5|每周|周五\n15|每月|交房租\n")},
        {"change a record: its line only, CR LF kept",
         [](FestivalStore& s) { s.ListAt(LunarBirth, 1)->detail.Assign(u"改过", 0); },
         // "1980316" reads as year 1980, month 31, day 6 and is written so.
         Replaced(text, "1980316|短日期|date without zero padding\r\n", "19803106|短日期|改过\r\n")},
        {"delete a record: its line only",
         [](FestivalStore& s) { s.ListAt(Solar, 0)->deleted = 1; },
         Replaced(text, "00001001|国庆|国庆节\n", "")},
    };
    festtest::TempFolder dir;
    for (const Form& f : kForms) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(f.name) + ": " + c.name);
            festtest::WriteBytes(dir.File("in.txt"), f.encode(text));
            FestivalStore store;
            ASSERT_TRUE(store.Load(dir.WideFile("in.txt")));
            c.edit(store);
            EXPECT_TRUE(store.HasUnsavedChanges());
            ASSERT_TRUE(store.Save(dir.WideFile("in.txt")));
            EXPECT_EQ(festtest::ReadBytes(dir.File("in.txt")), f.encode(c.expected));
            EXPECT_FALSE(store.HasUnsavedChanges());
            // A second save starts from the file just written.
            ASSERT_TRUE(store.Save(dir.WideFile("in.txt")));
            EXPECT_EQ(festtest::ReadBytes(dir.File("in.txt")), f.encode(c.expected));
        }
    }
}

TEST(ListFileKeep, NewListIsWrittenInTheAnsiForm) {
    FestivalStore store;
    EXPECT_FALSE(store.HasUnsavedChanges());
    const FestivalRecord r = festtest::MakeRecord(Lunar, 0, 8, 15, u"中秋", u"团圆");
    store.AddCopy(&r);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.FileEncoding(), TextEncoding::NoMark);
    const std::string text = festivals::ListFileText(store);
    EXPECT_EQ(text, os::Utf16ToAnsi(kv::text::FromUtf8(
                        "#农历生日\n[LunarBirth]\n#公历生日\n[SolarBirth]\n#农历节日\n[Lunar]\n00000815|中秋|团圆\n"
                        "#公历节日\n[Solar]\n#农历假日\n[LunarHoliday]\n#公历假日\n[SolarHoliday]\n"
                        "#公历提醒\n[SolarRemind]\n")));
}

// Another program changed the file after this store loaded it: the change
// is seen, and a merge keeps both sides' records.
TEST(ListFileKeep, ChangesOnDiskAreSeenAndMerged) {
    festtest::TempFolder dir;
    const std::u16string path = dir.WideFile("list.txt");
    const std::string base = "[LunarBirth]\n19550826|爸爸|a\n19600101|妈妈|b\n19700101|哥哥|c\n";
    festtest::WriteBytes(dir.File("list.txt"), base);
    FestivalStore mine;
    ASSERT_TRUE(mine.Load(path));
    EXPECT_FALSE(mine.ChangedOnDisk(path));

    // Here: 妈妈 changed, 哥哥 deleted, 小妹 added.
    mine.ListAt(LunarBirth, 1)->detail.Assign(u"b2", 0);
    mine.ListAt(LunarBirth, 2)->deleted = 1;
    const FestivalRecord sister = festtest::MakeRecord(LunarBirth, 1990, 1, 1, u"小妹", u"d");
    mine.AddCopy(&sister);
    // There: 爸爸 changed, 姐姐 added; the same size must not hide it.
    const std::string theirs = "[LunarBirth]\n19550826|爸爸|A\n19600101|妈妈|b\n19700101|哥哥|c\n19800101|姐姐|e\n";
    festtest::WriteBytes(dir.File("list.txt"), theirs);
    EXPECT_TRUE(mine.ChangedOnDisk(path));
    festtest::WriteBytes(dir.File("list.txt"), Replaced(base, "|a\n", "|A\n"));
    EXPECT_TRUE(mine.ChangedOnDisk(path));
    festtest::WriteBytes(dir.File("list.txt"), theirs);

    ASSERT_TRUE(mine.MergeFromDisk(path));
    ASSERT_TRUE(mine.Save(path));
    EXPECT_EQ(festtest::ReadBytes(dir.File("list.txt")),
              "[LunarBirth]\n19550826|爸爸|A\n19600101|妈妈|b2\n19800101|姐姐|e\n19900101|小妹|d\n");
    EXPECT_FALSE(mine.ChangedOnDisk(path));
}

TEST(ListFileKeep, ChangedOnBothSidesKeepsBoth) {
    festtest::TempFolder dir;
    const std::u16string path = dir.WideFile("list.txt");
    festtest::WriteBytes(dir.File("list.txt"), "[Solar]\n00001001|国庆|x\n");
    FestivalStore mine;
    ASSERT_TRUE(mine.Load(path));
    mine.ListAt(Solar, 0)->detail.Assign(u"mine", 0);
    festtest::WriteBytes(dir.File("list.txt"), "[Solar]\n00001001|国庆|theirs\n");
    ASSERT_TRUE(mine.MergeFromDisk(path));
    ASSERT_TRUE(mine.Save(path));
    EXPECT_EQ(festtest::ReadBytes(dir.File("list.txt")), "[Solar]\n00001001|国庆|theirs\n00001001|国庆|mine\n");
}
