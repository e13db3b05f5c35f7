// `moonleaf list`: what a person sees for a list file, run as a program.
#include <gtest/gtest.h>

#include "platform/os/CodePage.h"
#include "tests/common/Subprocess.h"
#include "tests/festivals/TestFiles.h"

namespace {

using mltest::ToolRun;

ToolRun Moonleaf(const std::string& args) { return mltest::RunMoonleaf(args); }

std::string Ansi(const std::string& utf8) { return os::Utf16ToAnsi(kvtext::FromUtf8(utf8)); }

const char* const kHandEdited =
    "[SolarRemind]\r\n"
    "5|每周|周五\r\n"
    "9|每周|bad\r\n"
    "32|每月|bad\r\n"
    "[LunarBirth]\r\n"
    "19800316|妈妈|%d岁\r\n"
    "[Solar\r\n"
    "20100101|x|y\r\n"
    "[Solar]\r\n"
    "20100101|元旦|a|b\r\n"
    "20100102|one bar\r\n"
    "20100103|unterminated|";

const char* const kListed =
    "record\tLunarBirth\t1980\t3\t16\t妈妈\t%d岁\n"
    "record\tSolar\t2010\t1\t1\t元旦\ta|b\n"
    "record\tSolarRemind\t5\t0\t0\t每周\t周五\n"
    "skipped\t3\tweekday or day of month out of range\n"
    "skipped\t4\tweekday or day of month out of range\n"
    "skipped\t7\theader without \"]\"\n"
    "skipped\t8\tno section\n"
    "skipped\t11\tfewer than two \"|\"\n"
    "skipped\t12\tno line feed at the end\n";

}  // namespace

TEST(MoonleafList, ListsRecordsAndSkippedLinesInEveryForm) {
    festtest::TempFolder dir;
    const struct {
        const char* form;
        std::string bytes;
    } kForms[] = {
        {"ANSI", Ansi(kHandEdited)},
        {"UTF-16 FF FE", festtest::Utf16Bytes(kHandEdited, false)},
        {"UTF-16 FE FF", festtest::Utf16Bytes(kHandEdited, true)},
    };
    for (const auto& f : kForms) {
        SCOPED_TRACE(f.form);
        festtest::WriteBytes(dir.File("list.txt"), f.bytes);
        const ToolRun r = Moonleaf("list " + dir.File("list.txt"));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, kListed);
    }
}

TEST(MoonleafList, SaveWritesTheNormalisedFile) {
    festtest::TempFolder dir;
    festtest::WriteBytes(dir.File("list.txt"), festtest::Utf16Bytes(kHandEdited, true));
    const ToolRun r = Moonleaf("list " + dir.File("list.txt") + " --save " + dir.File("out.txt"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(festtest::ReadBytes(dir.File("out.txt")),
              Ansi("#农历生日\n[LunarBirth]\n19800316|妈妈|%d岁\n#公历生日\n[SolarBirth]\n#农历节日\n[Lunar]\n"
                   "#公历节日\n[Solar]\n20100101|元旦|a|b\n#农历假日\n[LunarHoliday]\n#公历假日\n[SolarHoliday]\n"
                   "#公历提醒\n[SolarRemind]\n5|每周|周五\n"));
    // The normalised file lists the same records and skips nothing.
    const ToolRun again = Moonleaf("list " + dir.File("out.txt"));
    EXPECT_EQ(again.out, std::string(kListed).substr(0, std::string(kListed).find("skipped")));
}

TEST(MoonleafList, ErrorsAndArguments) {
    festtest::TempFolder dir;
    festtest::WriteBytes(dir.File("utf8.txt"), "\xEF\xBB\xBF[Solar]\n20100101|A|B\n");
    const struct {
        const char* name;
        std::string args;
        int status;
        std::string out;
    } kCases[] = {
        {"not found", "list " + dir.File("none.txt"), 1, "error\tnot found\n"},
        {"UTF-8 file", "list " + dir.File("utf8.txt"), 1, "error\tUTF-8 file\n"},
        {"UTF-8 file is not saved", "list " + dir.File("utf8.txt") + " --save " + dir.File("o.txt"), 1,
         "error\tUTF-8 file\n"},
        {"a folder", "list " + dir.Path(), 1, "error\tcannot be read\n"},
        {"no file", "list", 2, ""},
        {"two files", "list a b", 2, ""},
        {"--save without output", "list a --save", 2, ""},
        {"unknown option", "list a --sort", 2, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = Moonleaf(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.txt")));
}
