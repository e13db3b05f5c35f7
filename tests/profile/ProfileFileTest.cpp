// The file operations: byte-exact results, the conditions under which they
// fail, and that a failed write leaves the file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "ProfileTestUtil.h"
#include "profile/ProfileFile.h"
#include "platform/os/FaultSim.h"
#include "profile/ProfileIo.h"

using namespace profile;
using proftest::ReadBytes;
using proftest::TempDir;
using proftest::Utf16File;
using proftest::WriteBytes;

namespace {

// Returns the value as UTF-8, or "<fail>" when the read fails. The string from ProfileReadString
// is released with ProfileFreeString. The optional ok receives the raw result, so a caller can
// test failure without relying on the text.
std::string ReadS(const std::u16string& path, const char16_t* section, const char16_t* key,
                  bool* ok = nullptr) {
    char16_t* text = nullptr;
    bool r = ProfileReadString(section, key, &text, path.c_str());
    if (ok) *ok = r;
    if (!r) return "<fail>";
    std::string s = kv::text::ToUtf8(text);
    ProfileFreeString(text);
    return s;
}

// The example of the format: a file built from the mark alone.
TEST(ProfileFile, ExampleFileFromMarkOnly) {
    TempDir dir;
    std::u16string path = dir.File16("example.ini");
    // A new profile holds only the two-byte UTF-16 little-endian mark FF FE.
    ASSERT_TRUE(ProfileCreate(path.c_str()));
    EXPECT_EQ(ReadBytes(dir.File("example.ini")), std::string("\xFF\xFE", 2));
    ASSERT_TRUE(ProfileWriteInt(u"Config", u"iniVersion", 100, path.c_str()));
    ASSERT_TRUE(ProfileWriteInt(u"Widget", u"Width", 4, path.c_str()));
    ASSERT_TRUE(ProfileWriteInt(u"Widget", u"Height", 2, path.c_str()));
    ASSERT_TRUE(ProfileWriteInt(u"ZodiacImage", u"X", 315, path.c_str()));
    ASSERT_TRUE(ProfileWriteString(u"Widget", u"DoubleClick", u"\\Disk\\Programs\\Tools\\Q5Calendar\\Q5Calendar.exe",
                                   path.c_str()));
    // Keys are indented by two spaces and lines end in CRLF, with none after the last line. New
    // keys go after the last key of their section, as Height follows Width, and a new section such
    // as ZodiacImage is appended at the end.
    const std::string expected =
        "[Config]\r\n"
        "  iniVersion=100\r\n"
        "[Widget]\r\n"
        "  Width=4\r\n"
        "  Height=2\r\n"
        "  DoubleClick=\\Disk\\Programs\\Tools\\Q5Calendar\\Q5Calendar.exe\r\n"
        "[ZodiacImage]\r\n"
        "  X=315";
    EXPECT_EQ(ReadBytes(dir.File("example.ini")), Utf16File(expected));
    // The write leaves only the profile in the folder, with no temporary file.
    EXPECT_EQ(dir.Entries().size(), 1u) << "no temporary file is left behind";
}

TEST(ProfileFile, ReadsLfAndCrLfFilesAndRewritesInPlace) {
    TempDir dir;
    const struct {
        const char* name;
        std::string content;     // UTF-8, stored as UTF-16 with the mark
        std::string afterWrite;  // after k := 7 in section A
    } kCases[] = {
        {"crlf", "[A]\r\n  k=1\r\n  j=2\r\n[B]\r\n  k=3", "[A]\r\n  k=7\r\n  j=2\r\n[B]\r\n  k=3"},
        {"lf", "[A]\n  k=1\n  j=2\n[B]\n  k=3", "[A]\n  k=7\n  j=2\n[B]\n  k=3"},
        {"chinese", "[A]\n  名=农历\n  k=1\n", "[A]\n  名=农历\n  k=7\n"},
    };
    // For each case the file is read, then k in A is set to 7. The replacement keeps the file's
    // own line ends, LF or CRLF.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::u16string path = dir.File16(std::string(c.name) + ".ini");
        WriteBytes(dir.File(std::string(c.name) + ".ini"), Utf16File(c.content));
        EXPECT_EQ(ReadS(path, u"A", u"k"), "1");
        // The chinese text has no [B] section, so that read fails.
        EXPECT_EQ(ReadS(path, u"B", u"k"), c.name == std::string("chinese") ? "<fail>" : "3");
        ASSERT_TRUE(ProfileWriteInt(u"A", u"k", 7, path.c_str()));
        EXPECT_EQ(ReadBytes(dir.File(std::string(c.name) + ".ini")), Utf16File(c.afterWrite));
    }
    // A non-ASCII key and value come back unchanged through UTF-16 storage.
    EXPECT_EQ(ReadS(dir.File16("chinese.ini"), u"A", u"名"), "农历");
}

TEST(ProfileFile, FilesThatAreNotProfilesFailUntouched) {
    TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
    } kCases[] = {
        {"empty", ""},
        {"one byte", "\xFF"},
        {"no mark", "[A]\r\n  k=1\r\n"},
        {"big-endian mark", std::string("\xFE\xFF\0[", 4)},
        {"utf-8 mark", "\xEF\xBB\xBF[A]\r\nk=1"},
    };
    // For each malformed file, every read and write fails and the bytes stay as they were. A
    // failed ProfileReadInt leaves v at 5, and a write to a new section B is refused as well.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string file = dir.File("bad.ini");
        std::u16string path = dir.File16("bad.ini");
        WriteBytes(file, c.bytes);
        bool ok = true;
        ReadS(path, u"A", u"k", &ok);
        EXPECT_FALSE(ok);
        int32_t v = 5;
        EXPECT_FALSE(ProfileReadInt(u"A", u"k", &v, path.c_str()));
        EXPECT_EQ(v, 5);
        EXPECT_FALSE(ProfileWriteString(u"A", u"k", u"2", path.c_str()));
        EXPECT_FALSE(ProfileWriteInt(u"B", u"k", 2, path.c_str()));
        EXPECT_EQ(ReadBytes(file), c.bytes);
    }
    // No file, a folder, absent or empty names.
    std::u16string none = dir.File16("none.ini");
    // A write does not create a missing file: afterwards the folder still holds only bad.ini.
    EXPECT_FALSE(ProfileWriteString(u"A", u"k", u"1", none.c_str()));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"bad.ini"});
    std::u16string folder = kv::text::FromUtf8(dir.Path());
    EXPECT_FALSE(ProfileWriteString(u"A", u"k", u"1", folder.c_str()));
    // ok.ini has a line with an empty key ("=1"), so the empty-key calls below are refused even
    // though a match exists in the text.
    WriteBytes(dir.File("ok.ini"), Utf16File("[A]\r\n=1\r\n  k=2"));
    std::u16string ok = dir.File16("ok.ini");
    char16_t* text = nullptr;
    EXPECT_FALSE(ProfileReadString(nullptr, u"k", &text, ok.c_str()));
    EXPECT_FALSE(ProfileReadString(u"", u"k", &text, ok.c_str()));
    EXPECT_FALSE(ProfileReadString(u"A", nullptr, &text, ok.c_str()));
    EXPECT_FALSE(ProfileReadString(u"A", u"", &text, ok.c_str()));
    EXPECT_FALSE(ProfileReadString(u"A", u"k", nullptr, ok.c_str()));
    EXPECT_FALSE(ProfileReadString(u"A", u"k", &text, nullptr));
    EXPECT_FALSE(ProfileWriteString(u"A", u"", u"1", ok.c_str()));
    EXPECT_FALSE(ProfileWriteString(u"A", u"k", nullptr, ok.c_str()));
    EXPECT_FALSE(ProfileWriteString(u"", u"k", u"1", ok.c_str()));
    // None of the failed reads stored a pointer in text.
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(ReadBytes(dir.File("ok.ini")), Utf16File("[A]\r\n=1\r\n  k=2"));
}

// An odd last byte reads as a unit of its own; a rewrite keeps whole units.
TEST(ProfileFile, OddByteCount) {
    TempDir dir;
    std::string file = dir.File("odd.ini");
    // One byte past the UTF-16 text makes the byte count odd. That lone "7" still reads as a unit
    // of its own, so j reads as "7".
    WriteBytes(file, Utf16File("[A]\r\nk=1\r\nj=") + "7");
    std::u16string path = dir.File16("odd.ini");
    EXPECT_EQ(ReadS(path, u"A", u"j"), "7");
    ASSERT_TRUE(ProfileWriteInt(u"A", u"k", 2, path.c_str()));
    // After the rewrite the lone byte has become a whole two-byte unit, so the file equals the
    // UTF-16 text ending in "j=7".
    EXPECT_EQ(ReadBytes(file), Utf16File("[A]\r\nk=2\r\nj=7"));
    // The mark plus the byte "x" reads as the text "x" with no header. The write therefore appends
    // a line end, then a new [A] section.
    WriteBytes(file, std::string("\xFF\xFE", 2) + "x");
    ASSERT_TRUE(ProfileWriteInt(u"A", u"k", 2, path.c_str()));
    EXPECT_EQ(ReadBytes(file), Utf16File("x\r\n[A]\r\n  k=2"));
}

TEST(ProfileFile, ReadInt) {
    TempDir dir;
    const struct {
        const char* value;
        int32_t expected;
    } kCases[] = {
        {"42", 42}, {"  -7", -7}, {"+5", 5}, {"\t 9", 9},
        {"12ab", 12},   // leading digits
        {"ab", 0},      // no digits: 0, still a success
        {"", 0},
        {"0x10", 0},    // base 10 only
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},  // saturates as a 32-bit wcstol does
        {"-2147483648", INT32_MIN},
        {"-99999999999999999999", INT32_MIN},
        {"- 1", 0},
    };
    std::string file = dir.File("int.ini");
    std::u16string path = dir.File16("int.ini");
    // Each value is written on its own line ending in CRLF, and every read must succeed. "12ab"
    // stops at 'a' and gives 12; "0x10" stops at 'x' and gives 0.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        WriteBytes(file, Utf16File(std::string("[A]\r\n  n=") + c.value + "\r\n"));
        int32_t v = 1234;
        ASSERT_TRUE(ProfileReadInt(u"A", u"n", &v, path.c_str()));
        EXPECT_EQ(v, c.expected);
    }
    WriteBytes(file, Utf16File(""));
    // Each write replaces the same key, so afterwards the file holds only the last value,
    // INT32_MAX.
    for (int32_t v : {0, -1, INT32_MIN, INT32_MAX}) {
        ASSERT_TRUE(ProfileWriteInt(u"A", u"n", v, path.c_str()));
        int32_t back = 1;
        ASSERT_TRUE(ProfileReadInt(u"A", u"n", &back, path.c_str()));
        EXPECT_EQ(back, v);
    }
    EXPECT_EQ(ReadBytes(file), Utf16File("[A]\r\n  n=2147483647"));
}

TEST(ProfileFile, Create) {
    TempDir dir;
    const struct {
        std::string path;
        bool ok;
    } kCases[] = {
        {dir.File("a.ini"), true},
        {dir.File("b.INI"), true},
        {dir.File("c.Ini"), true},
        {dir.File("d.iNi"), true},
        {dir.File("e.txt"), false},
        {dir.File("f.ini.txt"), false},
        {dir.File("g.inix"), false},
        {dir.File("noext"), false},
        {dir.File("missing/h.ini"), false},  // the folder is not created
        {"a.ini", false},                     // no folder separator
        {".ini", false},                      // too short
    };
    // Success and the file's existence must agree, and a created file holds only the mark. Among
    // the failures, "missing/h.ini" shows that ProfileCreate makes no folders.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        std::u16string p = kv::text::FromUtf8(c.path);
        EXPECT_EQ(ProfileCreate(p.c_str()), c.ok);
        struct stat st;
        EXPECT_EQ(stat(c.path.c_str(), &st) == 0, c.ok);
        if (c.ok) {
            EXPECT_EQ(ReadBytes(c.path), std::string("\xFF\xFE", 2));
        }
    }
    EXPECT_FALSE(ProfileCreate(nullptr));
    // A device path is created below the device root.
    const mltest::ScopedEnv root("MOONLEAF_ROOT", dir.Path());
    mkdir(dir.File("Widgets").c_str(), 0755);
    EXPECT_TRUE(ProfileCreate(u"\\Widgets\\x.ini"));
    EXPECT_EQ(ReadBytes(dir.File("Widgets/x.ini")), std::string("\xFF\xFE", 2));
    unlink(dir.File("Widgets/x.ini").c_str());
    rmdir(dir.File("Widgets").c_str());
}

// A rewrite replaces the file as a whole: permissions stay, a symbolic link
// keeps pointing at the file it named, which gets the new content.
TEST(ProfileFile, RewriteKeepsModeAndLink) {
    TempDir dir;
    std::string file = dir.File("skin.ini");
    WriteBytes(file, Utf16File("[A]\r\n  k=1"));
    chmod(file.c_str(), 0640);
    ASSERT_EQ(symlink(file.c_str(), dir.File("link.ini").c_str()), 0);
    std::u16string link = dir.File16("link.ini");
    // The write goes through the symbolic link, not to skin.ini directly.
    ASSERT_TRUE(ProfileWriteInt(u"A", u"k", 2, link.c_str()));
    struct stat st;
    // lstat looks at the link itself, which must still be a link and not a regular file put in its
    // place.
    ASSERT_EQ(lstat(dir.File("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(file), Utf16File("[A]\r\n  k=2"));
    // Only skin.ini and link.ini remain: no temporary file is left.
    EXPECT_EQ(dir.Entries().size(), 2u);
}

// Every step of a write made to fail in turn: the write reports failure and
// the file keeps its old bytes with no temporary file left, or (only when
// the step after the rename fails) the write succeeded completely.
TEST(ProfileFile, FailedWriteLeavesTheFileWhole) {
    TempDir dir;
    std::string file = dir.File("skin.ini");
    std::u16string path = dir.File16("skin.ini");
    const std::string old = Utf16File("[A]\r\n  k=1\r\n[B]\r\n  j=2");
    const struct {
        const char* name;
        const char16_t *section, *key, *value;
        std::string expected;
    } kWrites[] = {
        {"replace", u"A", u"k", u"99", Utf16File("[A]\r\n  k=99\r\n[B]\r\n  j=2")},
        {"insert", u"A", u"n", u"3", Utf16File("[A]\r\n  k=1\r\n  n=3\r\n[B]\r\n  j=2")},
        {"append key", u"B", u"n", u"3", Utf16File("[A]\r\n  k=1\r\n[B]\r\n  j=2\r\n  n=3")},
        {"append section", u"C", u"n", u"3", Utf16File("[A]\r\n  k=1\r\n[B]\r\n  j=2\r\n[C]\r\n  n=3")},
    };
    for (const auto& w : kWrites) {
        // Count the steps of a clean write first.
        std::vector<os::FaultSite> steps;
        WriteBytes(file, old);
        // This hook returns 0 and only records each fault site a clean write passes through. The
        // recorded list gives the step count, at least 6, that the loop below fails one at a time.
        os::SetFaultHook([&](os::FaultSite s, int64_t) { steps.push_back(s); return 0; });
        ASSERT_TRUE(ProfileWriteString(w.section, w.key, w.value, path.c_str()));
        ASSERT_EQ(ReadBytes(file), w.expected);
        ASSERT_GE(steps.size(), 6u);
        for (size_t failAt = 0; failAt < steps.size(); ++failAt) {
            SCOPED_TRACE(std::string(w.name) + " failing at " + os::FaultSiteName(steps[failAt]));
            WriteBytes(file, old);
            size_t seen = 0;
            // seen counts the hook's calls, and only call number failAt returns EIO. For example,
            // failAt 2 lets two steps pass and fails the third.
            os::SetFaultHook([&](os::FaultSite, int64_t) { return seen++ == failAt ? EIO : 0; });
            bool ok = ProfileWriteString(w.section, w.key, w.value, path.c_str());
            // The folder sync comes after the rename, so the new content is already in place and
            // the write reports success.
            if (steps[failAt] == os::FaultSite::ReplaceSyncFolder) {
                EXPECT_TRUE(ok);
                EXPECT_EQ(ReadBytes(file), w.expected);
            } else {
                EXPECT_FALSE(ok);
                EXPECT_EQ(ReadBytes(file), old);
            }
            // In every case only skin.ini remains, so a failed step leaves no temporary file
            // behind.
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{"skin.ini"});
        }
    }
    // Creating fails whole as well: no file, or a file with the mark.
    os::SetFaultHook([](os::FaultSite s, int64_t) { return s == os::FaultSite::ReplaceWrite ? EIO : 0; });
    std::u16string created = dir.File16("new.ini");
    EXPECT_FALSE(ProfileCreate(created.c_str()));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"skin.ini"});
    // The empty hook clears fault injection, so later tests run without faults.
    os::SetFaultHook({});
}

TEST(ProfileFile, CountsLoadsAndWrites) {
    TempDir dir;
    std::u16string path = dir.File16("c.ini");
    // The counters are reset so that only the create, write and read below are counted.
    io::ResetStats();
    ASSERT_TRUE(ProfileCreate(path.c_str()));
    ASSERT_TRUE(ProfileWriteInt(u"A", u"k", 1, path.c_str()));
    int32_t v;
    ASSERT_TRUE(ProfileReadInt(u"A", u"k", &v, path.c_str()));
    EXPECT_EQ(io::GetStats().loads, 2u);
    EXPECT_EQ(io::GetStats().writes, 2u);
}

}  // namespace
