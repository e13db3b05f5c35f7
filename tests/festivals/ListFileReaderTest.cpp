// The list file grammar, its skip rules and its encodings.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "festivals/FestivalStore.h"
#include "platform/os/CodePage.h"
#include "tests/festivals/TestFiles.h"

using festtest::Dump;
using Records = std::vector<std::string>;

namespace {

// Same conversion as the store tests: UTF-8 through UTF-16 into ANSI bytes, which load as the
// unmarked form.
std::string Ansi(const std::string& utf8) { return os::Utf16ToAnsi(kv::text::FromUtf8(utf8)); }

// One Skipped callback as recorded; operator== lets whole vectors of them be compared with
// EXPECT_EQ.
struct Skip {
    // Counted from 1 over every line of the file, including the comment, empty and blank-led lines
    // that are never reported.
    int64_t line;
    festivals::SkipReason reason;
    bool operator==(const Skip& o) const { return line == o.line && reason == o.reason; }
};

// Keeps, in call order, every Skipped and Failed callback made during one load, so tests can
// compare them with expected lists.
class Recorder : public festivals::ListLoadObserver {
public:
    void Skipped(int64_t line, festivals::SkipReason reason) override { skips.push_back({line, reason}); }
    // Failed receives whole-load problems such as NotFound or Unreadable, as opposed to one
    // skipped line.
    void Failed(festivals::LoadProblem problem) override { problems.push_back(problem); }
    std::vector<Skip> skips;
    std::vector<festivals::LoadProblem> problems;
};

// The file text is given in UTF-8 and read in every accepted form: ANSI,
// UTF-16 with FF FE and UTF-16 with FE FF, whole and one byte at a time.
const struct {
    // Used by SCOPED_TRACE, so a failure names its case.
    const char* name;
    const char* text;
    // Expected Dump output, which lists kinds in ascending order and each kind's records in file
    // order; the two-blocks case shows a later Lunar block printed before an earlier Solar one.
    Records records;
} kGrammarCases[] = {
    {"empty file", "", {}},
    {"single line without line feed", "[LunarBirth]", {}},
    {"last line without line feed is not read", "[LunarBirth]\n19800316|A|B", {}},
    {"record with line feed", "[LunarBirth]\n19800316|A|B\n", {"1 1980 3 16 <A> <B>"}},
    {"CR LF line ends", "[LunarBirth]\r\n19800316|A|B\r\n", {"1 1980 3 16 <A> <B>"}},
    {"only the last CR goes", "[Solar]\r\n20100101|A|B\r\r\n", {"4 2010 1 1 <A> <B\r>"}},
    {"third field keeps further bars", "[Solar]\n20100101|p|q|r\n", {"4 2010 1 1 <p> <q|r>"}},
    {"one bar is too few", "[Solar]\n20100101|p\n", {}},
    {"empty name and detail", "[Solar]\n20100101||\n", {"4 2010 1 1 <> <>"}},
    {"fields are not trimmed", "[Solar]\n20100101| a | b \n", {"4 2010 1 1 < a > < b >"}},
    {"data before any header", "20100101|A|B\n[Solar]\n20100102|C|D\n", {"4 2010 1 2 <C> <D>"}},
    {"unknown section ignores until next header",
     "[Solar]\n[Other]\n20100101|A|B\n[Lunar]\n20100815|C|D\n", {"3 2010 8 15 <C> <D>"}},
    {"header without bracket ignores until next header",
     "[Solar]\n[LunarBirth\n20100101|A|B\n[Lunar]x\n20100815|C|D\n", {"3 2010 8 15 <C> <D>"}},
    {"lone bracket has no name", "[Solar]\n[\n20100101|A|B\n", {}},
    {"[] keeps the section", "[Solar]\n[]\n20100101|A|B\n", {"4 2010 1 1 <A> <B>"}},
    {"text after ] is ignored", "[LunarBirth] x\n19800316|A|B\n", {"1 1980 3 16 <A> <B>"}},
    {"names compare in full and with case", "[lunarbirth]\n19800316|A|B\n[LunarBirthday]\n19800316|A|B\n", {}},
    {"blank before data ignored", "[Solar]\n 20100101|A|B\n\t20100101|A|B\n", {}},
    {"comment and empty lines", "#x\n\n[Solar]\n#20100101|A|B\n\n20100101|A|B\n", {"4 2010 1 1 <A> <B>"}},
    {"two blocks of one kind append in file order",
     "[Solar]\n20100101|A|B\n[Lunar]\n20100101|L|M\n[Solar]\n20100102|C|D\n",
     {"3 2010 1 1 <L> <M>", "4 2010 1 1 <A> <B>", "4 2010 1 2 <C> <D>"}},
    {"kinds keep their own lists",
     "[SolarRemind]\n1|每周|w\n[SolarHoliday]\n00000501|劳动|d\n[LunarHoliday]\n00000101|春|d\n"
     "[SolarBirth]\n19991231|S|d\n",
     {"2 1999 12 31 <S> <d>", "5 0 1 1 <春> <d>", "6 0 5 1 <劳动> <d>", "7 1 0 0 r1 <w>"}},
    // "%04d%02d%02d": widths count sign and digits, not leading blanks; a
    // number that cannot be read leaves it and the later ones 0.
    {"date scan",
     "[Solar]\n00000316|a|\n19801316|b|\n1980|c|\n1980x0316|d|\n2010013|e|\n1980-3-5|f|\n"
     "1980 3 16|g|\n123456789|h|\n0|i|\n",
     {"4 0 3 16 <a> <>", "4 1980 13 16 <b> <>", "4 1980 0 0 <c> <>", "4 1980 0 0 <d> <>",
      "4 2010 1 3 <e> <>", "4 1980 -3 -5 <f> <>", "4 1980 3 16 <g> <>", "4 1234 56 78 <h> <>",
      "4 0 0 0 <i> <>"}},
    {"reminders",
     "[SolarRemind]\n7|每周|a\n8|每周|b\n0|每周|c\n31|每月|d\n32|每月|e\n1|每月|f\n"
     "20101001|倒计|g\n20101001|顺计|h\n1|每年|i\n1|每周x|j\n5|每周|k|l\n",
     {"7 7 0 0 r1 <a>", "7 31 0 0 r2 <d>", "7 1 0 0 r2 <f>", "7 2010 10 1 r3 <g>", "7 2010 10 1 r4 <h>",
      "7 5 0 0 r1 <k|l>"}},
    {"reminder numbers: blanks, sign, junk",
     "[SolarRemind]\n3 |每周|a\n3x|每周|b\n-1|每月|c\n4294967301|每周|d\n",
     // 4294967301 wraps to 5 in a 32-bit int, as the C library's %d does.
     {"7 3 0 0 r1 <a>", "7 3 0 0 r1 <b>", "7 5 0 0 r1 <d>"}},
    {"reminder dates are not checked", "[SolarRemind]\n20109999|倒计|x\n", {"7 2010 99 99 r3 <x>"}},
    {"Chinese and non-BMP text", "[LunarBirth]\n00000815|妈妈\U0001F382|今天%d岁\n",
     {"1 0 8 15 <妈妈\U0001F382> <今天%d岁>"}},
};

}  // namespace

// Every grammar case is encoded five ways, and each encoding is read twice: whole through
// LoadBytes and one byte at a time through ListFileReader. Both reads must give the same records.
TEST(ListFileReader, GrammarInEveryForm) {
    for (const auto& c : kGrammarCases) {
        SCOPED_TRACE(c.name);
        const struct {
            const char* form;
            std::string bytes;
        } forms[] = {
            {"ANSI", Ansi(c.text)},
            {"UTF-16 FF FE", festtest::Utf16Bytes(c.text, false)},
            {"UTF-16 FE FF", festtest::Utf16Bytes(c.text, true)},
            {"UTF-8 with mark", std::string("\xEF\xBB\xBF") + c.text},
            // Without a mark only a text holding non-ASCII reads as UTF-8;
            // an ASCII text reads the same either way.
            {"UTF-8 without mark", c.text},
        };
        for (const auto& f : forms) {
            SCOPED_TRACE(f.form);
            FestivalStore whole;
            // Returns true even for inputs that yield no records, such as the empty file.
            EXPECT_TRUE(whole.LoadBytes(f.bytes));
            EXPECT_EQ(Dump(whole), c.records);
            // Byte by byte: lines and code units cut across every boundary.
            FestivalStore pieces;
            // Constructed directly on the store with a null observer, so skipped lines go
            // unreported; records land in pieces as their lines complete.
            festivals::ListFileReader reader(pieces, nullptr);
            // One-byte feeds split every UTF-16 unit and every multi-byte ANSI character, so Feed
            // must carry partial units and partial lines into the next call.
            for (char b : f.bytes) reader.Feed(std::string_view(&b, 1));
            // Ends the input; per the cases, a final line without a line feed still adds no
            // record.
            reader.Finish();
            EXPECT_EQ(Dump(pieces), c.records);
        }
    }
}

// Comment lines, empty lines and a line starting with a blank pass silently, every other unusable
// line is reported with a reason, and only 5|每周|x becomes a record.
TEST(ListFileReader, ReportsEverySkippedLine) {
    const std::string text =
        "20100101|A|B\n"     // 1 no section
        "[Other]\n"          // 2 unknown section
        "20100101|A|B\n"     // 3 no section
        "[Solar\n"           // 4 header without ]
        "[Solar]\n"
        "#comment\n"
        "\n"
        " 20100101|A|B\n"    // ignored: not a data line
        "20100101|A\n"       // 9 fewer than two |
        "[SolarRemind]\n"
        "1|每日|x\n"          // 11 unknown word
        "8|每周|x\n"          // 12 weekday
        "0|每月|x\n"          // 13 day of month
        "5|每周|x\n"
        "1|每周|x";          // 15 no line feed
    // The expected numbers count decoded lines, so they are the same for ANSI and UTF-16 input.
    const std::vector<Skip> expected = {
        {1, festivals::SkipReason::NoSection},          {2, festivals::SkipReason::UnknownSection},
        {3, festivals::SkipReason::NoSection},          {4, festivals::SkipReason::HeaderWithoutBracket},
        {9, festivals::SkipReason::FewerThanTwoBars},   {11, festivals::SkipReason::UnknownReminderWord},
        {12, festivals::SkipReason::WeekdayOutOfRange}, {13, festivals::SkipReason::DayOfMonthOutOfRange},
        {15, festivals::SkipReason::NoLineFeed},
    };
    // false selects the FF FE byte order, as the grammar test's form labels show.
    for (bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16 ? "UTF-16" : "ANSI");
        FestivalStore store;
        Recorder rec;
        // Skipped lines do not make LoadBytes fail; they go only to Skipped, and Failed stays
        // empty.
        EXPECT_TRUE(store.LoadBytes(utf16 ? festtest::Utf16Bytes(text, false) : Ansi(text), &rec));
        EXPECT_EQ(rec.skips, expected);
        EXPECT_TRUE(rec.problems.empty());
        EXPECT_EQ(Dump(store), Records{"7 5 0 0 r1 <x>"});
    }
}

// A leading EF BB BF marks UTF-8. Unmarked bytes read as UTF-8 only when the whole text is valid
// UTF-8, otherwise the whole file decodes as GB18030. Invalid sequences become U+FFFD without
// stopping the load, and a NUL ends the current line's text.
TEST(ListFileReader, EncodingDetails) {
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
        Records records;
    } kCases[] = {
        // 生日 and 公历 in GBK, written out by hand.
        {"GBK bytes", "[Solar]\n20100101|\xC9\xFA\xC8\xD5|\xB9\xAB\xC0\xFA\n", true, {"4 2010 1 1 <生日> <公历>"}},
        {"lone 0x80 is the euro sign", "[Solar]\n20100101|\x80|x\n", true, {"4 2010 1 1 <€> <x>"}},
        {"invalid bytes become U+FFFD and reading goes on",
         "[Solar]\n20100101|a\xFF|\x81\n20100102|\xC9\xFA|y\n", true,
         {"4 2010 1 1 <a\xEF\xBF\xBD> <\xEF\xBF\xBD>", "4 2010 1 2 <生> <y>"}},
        {"four-byte GB18030", "[Solar]\n20100101|\x94\x39\xFC\x36|x\n", true, {"4 2010 1 1 <\U0001F600> <x>"}},
        {"NUL ends the line's text", std::string("[Solar]\n20100101|a|b\0c\n20100101|d\0|e\n", 35), true,
         {"4 2010 1 1 <a> <b>"}},
        {"UTF-8 mark", "\xEF\xBB\xBF[Solar]\n20100101|A|\xE7\x94\x9F\n", true, {"4 2010 1 1 <A> <生>"}},
        {"UTF-8 mark, invalid bytes become U+FFFD", "\xEF\xBB\xBF[Solar]\n20100101|A\xC9\xFA|x\n", true,
         {"4 2010 1 1 <A\xEF\xBF\xBD\xEF\xBF\xBD> <x>"}},
        {"valid UTF-8 without mark", "[Solar]\n20100101|\xE7\x94\x9F\xE6\x97\xA5|x\n", true,
         {"4 2010 1 1 <生日> <x>"}},
        {"one invalid sequence makes it GB18030", "[Solar]\n20100101|x|\xE7\x94\x9F\n20100102|\xC9\xFA|y\n", true,
         {"4 2010 1 1 <x> <鐢\xEF\xBF\xBD>", "4 2010 1 2 <生> <y>"}},
        {"EF BB without BF is no mark", "\xEF\xBB", true, {}},
        {"UTF-16 lone trailing byte ignored", festtest::Utf16Bytes("[Solar]\n20100101|A|B\n", false) + "x", true,
         {"4 2010 1 1 <A> <B>"}},
        {"UTF-16 NUL unit ends the line's text",
         festtest::Utf16Bytes("[Solar]\n20100101|A|B", false) + std::string("\0\0x\0\n\0", 6), true,
         {"4 2010 1 1 <A> <B>"}},
        {"one byte file", "\n", true, {}},
        {"FF FE only", "\xFF\xFE", true, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FestivalStore store;
        Recorder rec;
        // Every case loads, however bad its bytes; decoding trouble only changes the text.
        EXPECT_EQ(store.LoadBytes(c.bytes, &rec), c.loads);
        EXPECT_EQ(Dump(store), c.records);
        // No case reports a whole-load problem through Failed.
        EXPECT_EQ(rec.problems, std::vector<festivals::LoadProblem>{});
    }
}

// A missing file gives NotFound and false. A path that exists but cannot be read as a file gives
// Unreadable and true. Neither adds records.
TEST(FestivalStoreLoad, FilesOnDisk) {
    festtest::TempFolder dir;
    FestivalStore store;
    Recorder missing;
    EXPECT_FALSE(store.Load(dir.WideFile("none.txt"), &missing));
    EXPECT_EQ(missing.problems, std::vector<festivals::LoadProblem>{festivals::LoadProblem::NotFound});

    // Found but unreadable: true, nothing added.
    mkdir(dir.File("folder.txt").c_str(), 0755);
    Recorder folder;
    EXPECT_TRUE(store.Load(dir.WideFile("folder.txt"), &folder));
    EXPECT_EQ(folder.problems, std::vector<festivals::LoadProblem>{festivals::LoadProblem::Unreadable});
    // A device that never ends is not read either.
    Recorder device;
    // A device with no end must not be read forever; Load reports Unreadable and adds nothing.
    EXPECT_TRUE(store.Load(u"/dev/zero", &device));
    EXPECT_EQ(device.problems, std::vector<festivals::LoadProblem>{festivals::LoadProblem::Unreadable});
    EXPECT_EQ(Dump(store), Records{});

    // Load appends; every load starts outside any section.
    festtest::WriteBytes(dir.File("a.txt"), "[Solar]\n20100101|A|B\n");
    festtest::WriteBytes(dir.File("b.txt"), "20100102|X|Y\n[Solar]\n20100103|C|D\n");
    // A second Load appends to what the first added instead of replacing it.
    EXPECT_TRUE(store.Load(dir.WideFile("a.txt")));
    EXPECT_TRUE(store.Load(dir.WideFile("b.txt")));
    EXPECT_EQ(Dump(store), (Records{"4 2010 1 1 <A> <B>", "4 2010 1 3 <C> <D>"}));
    // A view built here must also be emptied by Clear, along with the records.
    store.ViewKind(Solar, 0);
    EXPECT_EQ(store.ViewCount(), 2u);
    store.Clear();
    EXPECT_EQ(store.ViewCount(), 0u);
    EXPECT_EQ(Dump(store), Records{});
}

// Reading a file from disk must give exactly what LoadBytes gives for the same bytes held in
// memory.
TEST(FestivalStoreLoad, LargeFileReadsLikeBytesInMemory) {
    // Lines straddle the reader's chunk boundaries in both forms.
    std::string text = "[LunarBirth]\n";
    // Each date is 1980 plus four digits. For i = 13 that is 1000 + 1*100 + 13 + 1 = 1114, giving
    // 19801114. The digits stay within 1001-2128, so months run 10-21 and days 01-28.
    for (int i = 0; i < 6000; ++i)
        text += "1980" + std::to_string(1000 + i % 12 * 100 + i % 28 + 1).substr(0, 4) + "|名字" + std::to_string(i) +
                "|detail " + std::string(i % 50, 'x') + "\n";
    festtest::TempFolder dir;
    for (bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16 ? "UTF-16" : "ANSI");
        // The UTF-16 form uses the FE FF byte order; the ANSI form turns 名字 into multi-byte
        // characters that can fall across a boundary.
        const std::string bytes = utf16 ? festtest::Utf16Bytes(text, true) : Ansi(text);
        festtest::WriteBytes(dir.File("big.txt"), bytes);
        FestivalStore fromFile, fromBytes;
        EXPECT_TRUE(fromFile.Load(dir.WideFile("big.txt")));
        EXPECT_TRUE(fromBytes.LoadBytes(bytes));
        // Every generated line ends in a line feed, so all 6000 become records.
        EXPECT_EQ(fromFile.ListCount(LunarBirth), 6000u);
        EXPECT_EQ(Dump(fromFile), Dump(fromBytes));
    }
}
