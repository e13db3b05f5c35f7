// `moonleaf list`: what a person sees for a list file, run as a program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/os/CodePage.h"
#include "tests/common/Subprocess.h"
#include "tests/festivals/TestFiles.h"

namespace {

using mltest::ToolRun;

ToolRun Moonleaf(const std::string& args) { return mltest::RunMoonleaf(args); }

std::string Ansi(const std::string& utf8) { return os::Utf16ToAnsi(kv::text::FromUtf8(utf8)); }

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

// The hand-edited list in every form the reader accepts, with the name
// `moonleaf list` reports for it.
struct Form {
    const char* name;
    std::string bytes;
};
std::vector<Form> EveryForm(const std::string& utf8) {
    return {
        {"GB18030", Ansi(utf8)},
        {"UTF-16LE", festtest::Utf16Bytes(utf8, false)},
        {"UTF-16BE", festtest::Utf16Bytes(utf8, true)},
        {"UTF-8-BOM", "\xEF\xBB\xBF" + utf8},
        {"UTF-8", utf8},
    };
}

TEST(MoonleafList, ListsRecordsSkippedLinesAndTheFormInEveryForm) {
    festtest::TempFolder dir;
    for (const Form& f : EveryForm(kHandEdited)) {
        SCOPED_TRACE(f.name);
        festtest::WriteBytes(dir.File("list.txt"), f.bytes);
        const ToolRun r = Moonleaf("list " + dir.File("list.txt"));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, std::string(kListed) + "encoding\t" + f.name + "\n");
    }
}

TEST(MoonleafList, SaveKeepsTheFileByteForByte) {
    festtest::TempFolder dir;
    for (const Form& f : EveryForm(kHandEdited)) {
        SCOPED_TRACE(f.name);
        festtest::WriteBytes(dir.File("list.txt"), f.bytes);
        const ToolRun r = Moonleaf("list " + dir.File("list.txt") + " --save " + dir.File("out.txt"));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(festtest::ReadBytes(dir.File("out.txt")), f.bytes);
    }
}

TEST(MoonleafList, ErrorsAndArguments) {
    festtest::TempFolder dir;
    const struct {
        const char* name;
        std::string args;
        int status;
        std::string out;
    } kCases[] = {
        {"not found", "list " + dir.File("none.txt"), 1, "error\tnot found\n"},
        {"not found is not saved", "list " + dir.File("none.txt") + " --save " + dir.File("o.txt"), 1,
         "error\tnot found\n"},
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

// A save that fails says why. Below the device root the output may not lead
// out of it through a link; anywhere, names that a planted link could take
// (a fixed temporary name) are never written through.
TEST(MoonleafList, SaveFailuresSayWhyAndPlantedNamesAreNotFollowed) {
    festtest::TempFolder dir;
    festtest::WriteBytes(dir.File("list.txt"), Ansi("[Solar]\n20100101|元旦|a\n"));
    const std::string root = dir.File("root");
    std::filesystem::create_directories(root + "/sub");
    std::filesystem::create_directories(dir.File("outside"));
    const std::string victim = dir.File("outside/victim");
    festtest::WriteBytes(victim, "outside");
    std::filesystem::create_directory_symlink(dir.File("outside"), root + "/linked");
    std::filesystem::create_symlink(victim, root + "/out.txt");
    const mltest::ScopedEnv rootEnv("MOONLEAF_ROOT", root);
    const struct {
        const char* name;
        std::string out;
        std::string err;  // after "moonleaf list: cannot write OUT"; "" = saved
    } kCases[] = {
        {"missing folder", dir.File("no/such/o.txt"), ": no such file or directory"},
        {"a folder", root + "/sub", ": is a directory"},
        {"link out of the root", root + "/out.txt", ": symbolic link leading out of the device root"},
        {"folder link out of the root", root + "/linked/new.txt",
         ": " + root + "/linked: symbolic link leading out of the device root"},
        {"inside the root", root + "/saved.txt", ""},
        {"outside the root", dir.File("saved.txt"), ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Names a writer with fixed temporary names would use, planted as
        // links to the outside file.
        const char* const kPlanted[] = {".part", ".tmp", ".new", "~"};
        std::error_code noFolder;
        for (const char* suffix : kPlanted) std::filesystem::create_symlink(victim, c.out + suffix, noFolder);
        const ToolRun r = Moonleaf("list " + dir.File("list.txt") + " --save " + c.out);
        if (c.err.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            // The list is written back as it was read.
            EXPECT_EQ(festtest::ReadBytes(c.out), festtest::ReadBytes(dir.File("list.txt")));
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "moonleaf list: cannot write " + c.out + c.err + "\n");
        }
        for (const char* suffix : kPlanted) std::filesystem::remove(c.out + suffix, noFolder);
    }
    EXPECT_EQ(festtest::ReadBytes(victim), "outside");
    EXPECT_EQ(std::filesystem::directory_iterator(dir.File("outside"))->path().filename(), "victim");
}

// A full disk is named as such (in a private mount of a tiny file system;
// skipped where the system offers no user namespaces).
TEST(MoonleafList, FullDiskSaysSo) {
    festtest::TempFolder dir;
    std::string list = "[Solar]\n";
    for (int i = 0; i < 2000; ++i) list += "20100101|festival " + std::to_string(i) + "|detail\n";
    festtest::WriteBytes(dir.File("list.txt"), list);
    const std::string disk = dir.File("disk");
    std::filesystem::create_directories(disk);
    if (mltest::Shell("unshare -rm true 2>/dev/null && echo yes") != "yes") GTEST_SKIP() << "no user namespaces";
    const std::string out = mltest::Shell(
        "unshare -rm sh -c 'mount -t tmpfs -o size=16k tmpfs " + disk + " && " ML_BINARY_DIR
        "/tools/moonleaf/moonleaf list " + dir.File("list.txt") + " --save " + disk +
        "/o.txt >/dev/null 2>" + dir.File("err") + "; echo $?; ls -A " + disk + "'");
    EXPECT_EQ(out, "1");  // exit status 1, and nothing left on the disk
    EXPECT_EQ(festtest::ReadBytes(dir.File("err")),
              "moonleaf list: cannot write " + disk + "/o.txt: no space left on device\n");
}

// Saves killed at random moments leave no torn file; whatever temporary
// files they leave, the next save removes. (bench/festivals/save_kill_loop.sh
// runs the long version.)
TEST(MoonleafList, KilledSavesLeaveNoTornOrTemporaryFile) {
    festtest::TempFolder dir;
    std::string list = "[Solar]\n";
    for (int i = 0; i < 40000; ++i)
        list += "201001" + std::to_string(10 + i % 18) + "|festival " + std::to_string(i) + "|detail\n";
    festtest::WriteBytes(dir.File("in.txt"), list);
    std::filesystem::create_directories(dir.File("out"));
    const std::string out = dir.File("out/list.txt");
    const std::string tool = ML_BINARY_DIR "/tools/moonleaf/moonleaf";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Moonleaf("list " + dir.File("in.txt") + " --save " + dir.File("ref.txt") + " >/dev/null").status, 0);
    const auto runUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const std::string whole = festtest::ReadBytes(dir.File("ref.txt"));
    std::srand(12345);
    int torn = 0;
    for (int kill = 0; kill < 15; ++kill) {
        const pid_t pid = mltest::Spawn({tool, "list", dir.File("in.txt"), "--save", out}, {}, dir.File("log"));
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(runUs * (std::rand() % 120) / 100);
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        torn += std::filesystem::exists(out) && festtest::ReadBytes(out) != whole;
    }
    EXPECT_EQ(torn, 0);
    ASSERT_EQ(Moonleaf("list " + dir.File("in.txt") + " --save " + out + " >/dev/null").status, 0);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.File("out"))) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"list.txt"});
}
