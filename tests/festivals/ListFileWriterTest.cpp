// The list file writer: exact bytes, round trips, and an atomic replace that
// never loses the old file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "festivals/FestivalStore.h"
#include "festivals/ListFileWriter.h"
#include "platform/os/CodePage.h"
#include "platform/os/FaultSim.h"
#include "tests/festivals/TestFiles.h"

using festtest::Dump;

namespace {

// The fourteen opening lines, with the labels in GBK bytes as written out by
// hand (农历生日 = C5A9 C0FA C9FA C8D5 ...).
const char* const kEmptyStoreLines[] = {
    "#\xC5\xA9\xC0\xFA\xC9\xFA\xC8\xD5\n", "[LunarBirth]\n",    // 农历生日
    "#\xB9\xAB\xC0\xFA\xC9\xFA\xC8\xD5\n", "[SolarBirth]\n",    // 公历生日
    "#\xC5\xA9\xC0\xFA\xBD\xDA\xC8\xD5\n", "[Lunar]\n",         // 农历节日
    "#\xB9\xAB\xC0\xFA\xBD\xDA\xC8\xD5\n", "[Solar]\n",         // 公历节日
    "#\xC5\xA9\xC0\xFA\xBC\xD9\xC8\xD5\n", "[LunarHoliday]\n",  // 农历假日
    "#\xB9\xAB\xC0\xFA\xBC\xD9\xC8\xD5\n", "[SolarHoliday]\n",  // 公历假日
    "#\xB9\xAB\xC0\xFA\xCC\xE1\xD0\xD1\n", "[SolarRemind]\n",   // 公历提醒
};

// Concatenates the fourteen lines in table order; this is the exact text for a store with no live
// record, and the frame that RecordLines splices one record line into.
std::string EmptyStoreText() {
    std::string s;
    for (const char* l : kEmptyStoreLines) s += l;
    return s;
}


// A store with something in every kind, non-GBK characters included.
void Fill(FestivalStore& store) {
    // Every kind gets at least one record, and SolarRemind gets one of each reminder kind; the
    // second LunarBirth name holds characters outside GBK, so the round trip also checks that they
    // are written in a form the reader decodes back.
    const FestivalRecord records[] = {
        festtest::MakeRecord(LunarBirth, 1980, 3, 16, u"妈妈", u"妈妈%d岁生日"),
        festtest::MakeRecord(LunarBirth, 0, 12, 30, u"\U0001F382𠀀", u"非GBK字符"),  // emoji, CJK extension B
        festtest::MakeRecord(SolarBirth, 2000, 2, 29, u"A", u""),
        festtest::MakeRecord(Lunar, 0, 1, 15, u"元宵", u"d|e"),
        festtest::MakeRecord(Solar, 0, 10, 1, u"国庆", u"€ ¥ é"),
        festtest::MakeRecord(LunarHoliday, 0, 8, 15, u"中秋", u"x"),
        festtest::MakeRecord(SolarHoliday, 2010, 5, 1, u"劳动", u"y"),
        festtest::MakeRecord(SolarRemind, 5, 0, 0, nullptr, u"C", Weekly),
        festtest::MakeRecord(SolarRemind, 31, 0, 0, nullptr, u"M", Monthly),
        festtest::MakeRecord(SolarRemind, 2010, 10, 1, nullptr, u"D", CountDown),
        festtest::MakeRecord(SolarRemind, 2009, 1, 2, nullptr, u"U", CountUp),
    };
    // ASSERT_TRUE in a void helper returns from Fill only, so a failed AddCopy stops the filling
    // but the calling test keeps running with a partial store.
    for (const auto& r : records) ASSERT_TRUE(store.AddCopy(&r));
}

}  // namespace

TEST(ListFileWriter, EmptyStoreIsFourteenLines) {
    FestivalStore store;
    EXPECT_EQ(festivals::ListFileText(store), EmptyStoreText());
    // All records deleted: the same.
    FestivalRecord r = festtest::MakeRecord(Solar, 2010, 1, 1, u"A", u"B");
    // The writer skips deleted records, yet every kind's comment and header lines are still
    // written, so the output equals the empty store's.
    r.deleted = 1;
    store.AddCopy(&r);
    EXPECT_EQ(festivals::ListFileText(store), EmptyStoreText());
}

TEST(ListFileWriter, RecordLines) {
    // In each expected line, year, month and day are zero-padded to four, two and two digits, and
    // nothing is cut when wider ("12345123-1"); Weekly and Monthly reminders write only the year
    // field before their label; bars inside name or detail are written unescaped.
    const struct {
        const char* name;
        FestivalRecord record;
        std::string line;  // the line after the kind's header
    } kCases[] = {
        {"lunar birthday", festtest::MakeRecord(LunarBirth, 1980, 3, 16, u"A", u"B"), "19800316|A|B\n"},
        {"no year", festtest::MakeRecord(LunarBirth, 0, 3, 16, u"A", u"B"), "00000316|A|B\n"},
        {"weekly", festtest::MakeRecord(SolarRemind, 5, 0, 0, nullptr, u"C", Weekly), "5|\xC3\xBF\xD6\xDC|C\n"},     // 每周
        {"monthly", festtest::MakeRecord(SolarRemind, 31, 0, 0, nullptr, u"C", Monthly), "31|\xC3\xBF\xD4\xC2|C\n"},  // 每月
        {"count-down", festtest::MakeRecord(SolarRemind, 2010, 10, 1, nullptr, u"C", CountDown), "20101001|\xB5\xB9\xBC\xC6|C\n"},
        {"count-up", festtest::MakeRecord(SolarRemind, 2010, 10, 1, nullptr, u"C", CountUp), "20101001|\xCB\xB3\xBC\xC6|C\n"},
        {"bars and GBK text unchanged", festtest::MakeRecord(Solar, 2010, 1, 1, u"a|b", u"生|日"),
         "20100101|a|b|\xC9\xFA|\xC8\xD5\n"},
        {"character outside GBK", festtest::MakeRecord(Solar, 2010, 1, 1, u"\U0001F600", u"x"), "20100101|\x94\x39\xFC\x36|x\n"},
        {"wide numbers", festtest::MakeRecord(Solar, 12345, 123, -1, u"n", u"d"), "12345123-1|n|d\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FestivalStore store;
        ASSERT_TRUE(store.AddCopy(&c.record));
        std::string expected;
        for (int i = 0; i < 14; ++i) {
            expected += kEmptyStoreLines[i];
            // Header lines sit at odd indexes 1, 3, …, 13, so kind k's header is at 2k-1; for
            // Solar (kind 4, as Dump prints it) the record line follows index 7, "[Solar]".
            if (i == 2 * c.record.kind - 1) expected += c.line;
        }
        EXPECT_EQ(festivals::ListFileText(store), expected);
    }
}

// Records added after a load come after the loaded ones within their kind, and a deleted record is
// not written.
TEST(ListFileWriter, WriteThenReadKeepsEveryRecordInOrder) {
    festtest::TempFolder dir;
    FestivalStore store;
    Fill(store);
    // Order within a kind: the file's, then the ones added since.
    FestivalRecord late = festtest::MakeRecord(LunarBirth, 1990, 1, 1, u"后加", u"z");
    store.AddCopy(&late);
    FestivalRecord gone = festtest::MakeRecord(Solar, 1990, 1, 1, u"删", u"z");
    gone.deleted = 1;
    store.AddCopy(&gone);

    ASSERT_TRUE(store.Save(dir.WideFile("sys_festivals.txt")));
    FestivalStore back;
    ASSERT_TRUE(back.Load(dir.WideFile("sys_festivals.txt")));
    std::vector<std::string> expected = Dump(store);
    // Dump(store) still lists the deleted Solar record, but the file never held it, so it is
    // dropped from the expected lines.
    expected.erase(std::find(expected.begin(), expected.end(), "4 1990 1 1 <删> <z>"));
    EXPECT_EQ(Dump(back), expected);
    // Index 1 of LunarBirth is Fill's second record, whose two characters each take a surrogate
    // pair: 4 UTF-16 units.
    EXPECT_EQ(back.ListAt(LunarBirth, 1)->name.Length(), 4u);  // two surrogate pairs

    // Writing what was read gives the same bytes again.
    ASSERT_TRUE(back.Save(dir.WideFile("again.txt")));
    // A second save of the loaded store must give byte-identical output, so the reader and writer
    // agree on every field.
    EXPECT_EQ(festtest::ReadBytes(dir.File("again.txt")), festtest::ReadBytes(dir.File("sys_festivals.txt")));
}

TEST(ListFileWriter, NameWithBarMovesIntoDetail) {
    FestivalStore store, back;
    FestivalRecord r = festtest::MakeRecord(Solar, 2010, 1, 1, u"a|b", u"c|d");
    store.AddCopy(&r);
    ASSERT_TRUE(back.LoadBytes(festivals::ListFileText(store)));
    // Bars are not escaped on write, and the reader splits at the first two bars: "a|b" plus
    // detail "c|d" comes back as name "a" with detail "b|c|d".
    EXPECT_EQ(Dump(back), std::vector<std::string>{"4 2010 1 1 <a> <b|c|d>"});
}

TEST(ListFileWriter, MissingFolderCreatesNothing) {
    festtest::TempFolder dir;
    FestivalStore store;
    Fill(store);
    EXPECT_FALSE(store.Save(dir.WideFile("no/such/folder/sys_festivals.txt")));
    // The failed save creates neither the missing folders nor a temporary file.
    EXPECT_TRUE(dir.Entries().empty());
}

// Saving through a symlink replaces the file it points to: the link stays a link, the target keeps
// its 0640 mode and gets the new bytes, and no temporary name is left.
TEST(ListFileWriter, ReplacesWithTheFilesModeAndThroughLinks) {
    festtest::TempFolder dir;
    FestivalStore store;
    Fill(store);
    festtest::WriteBytes(dir.File("real.txt"), "old");
    chmod(dir.File("real.txt").c_str(), 0640);
    symlink(dir.File("real.txt").c_str(), dir.File("link.txt").c_str());
    ASSERT_TRUE(store.Save(dir.WideFile("link.txt")));
    struct stat st;
    ASSERT_EQ(lstat(dir.File("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(dir.File("real.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(festtest::ReadBytes(dir.File("real.txt")), festivals::ListFileText(store));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

// Every step of a save made to fail in turn: Save returns false, the old file
// keeps every byte, and no temporary file is left behind.
TEST(ListFileWriter, FailureAtAnyStepKeepsTheOldFile) {
    festtest::TempFolder dir;
    FestivalStore store;
    Fill(store);
    const std::string path = dir.File("sys_festivals.txt");
    const std::string old = "#old\n[Solar]\n20100101|keep|me\n";
    // Fourteen fixed lines plus Fill's 11 records: the file has 25 lines, numbered 0 to 24 by the
    // write fault site.
    const int64_t lines = 14 + 11;

    using os::FaultSite;
    struct Fault {
        FaultSite step;
        int64_t line;
    };
    // Steps other than writing a line are reported to the hook with line -1.
    std::vector<Fault> faults = {{FaultSite::ReplaceCreateTemp, -1}, {FaultSite::ReplaceFlush, -1},
                                 {FaultSite::ReplaceSync, -1},       {FaultSite::ReplaceClose, -1},
                                 {FaultSite::ReplaceLink, -1},       {FaultSite::ReplaceRename, -1}};
    for (int64_t i = 0; i < lines; ++i) faults.push_back({FaultSite::ReplaceWrite, i});

    for (const Fault& f : faults) {
        SCOPED_TRACE(std::string("step ") + os::FaultSiteName(f.step) + " line " + std::to_string(f.line));
        festtest::WriteBytes(path, old);
        int hits = 0;
        // The hook returns an errno value to fail the step it is called for, and 0 to let it go
        // on; hits checks that the chosen step was reached exactly once.
        os::SetFaultHook([&](FaultSite step, int64_t line) {
            const bool fail = step == f.step && line == f.line;
            hits += fail;
            return fail ? EIO : 0;
        });
        EXPECT_FALSE(store.Save(kv::text::FromUtf8(path)));
        // The hook is process-wide, so it is cleared before the next write and for later tests.
        os::SetFaultHook({});
        EXPECT_EQ(hits, 1);
        EXPECT_EQ(festtest::ReadBytes(path), old);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"sys_festivals.txt"});
    }
    // One line more than the file has: the hook never fires and the save
    // goes through.
    os::SetFaultHook([&](FaultSite step, int64_t line) { return step == FaultSite::ReplaceWrite && line == lines ? EIO : 0; });
    EXPECT_TRUE(store.Save(kv::text::FromUtf8(path)));
    os::SetFaultHook({});
    EXPECT_EQ(festtest::ReadBytes(path), festivals::ListFileText(store));
}

// A file without write permission is read-only for every user, root
// included (as the device's read-only attribute is).
TEST(ListFileWriter, ReadOnlyFileKeepsItsContent) {
    festtest::TempFolder dir;
    FestivalStore store;
    Fill(store);
    // Under POSIX, rename can replace a file whatever its mode once the folder is writable.
    // Refusing a file that has no write bits, for both modes, therefore depends on the writer
    // checking the mode itself.
    for (mode_t mode : {0444, 0400}) {
        SCOPED_TRACE(mode);
        festtest::WriteBytes(dir.File("ro.txt"), "old");
        chmod(dir.File("ro.txt").c_str(), mode);
        EXPECT_FALSE(store.Save(dir.WideFile("ro.txt")));
        EXPECT_EQ(festtest::ReadBytes(dir.File("ro.txt")), "old");
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"ro.txt"});
        // The file is removed so that the next mode starts from a fresh writable file; WriteBytes
        // may not be able to open a read-only one.
        unlink(dir.File("ro.txt").c_str());
    }
}
