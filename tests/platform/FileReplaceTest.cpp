// os::ReplaceFile: permissions, links and the device root, stale temporary
// files, and the reasons a failure gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/FaultSim.h"
#include "platform/os/FileReplace.h"
#include "tests/common/TempDeviceRoot.h"

namespace {

namespace fs = std::filesystem;
using mltest::Entries;
using mltest::ReadBytes;
using mltest::WriteBytes;

// A temporary folder holding a device root ("root") and a place outside it
// ("outside"); MOONLEAF_ROOT points at the root while the test runs.
class FileReplaceTest : public ::testing::Test {
protected:
    static mode_t Mode(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    const mltest::TempDeviceRoot device_{"ml-replace", "root"};
    const std::string root_ = device_.Root(), outside_ = device_.MakeFolder("outside");
};

TEST_F(FileReplaceTest, ReplacesWholeAndKeepsOrSetsPermissions) {
    const std::string file = root_ + "/a.txt";
    WriteBytes(file, "old");
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(os::ReplaceFile(file, "new content"));
    EXPECT_EQ(ReadBytes(file), "new content");
    EXPECT_EQ(Mode(file), 0640u);

    os::ReplaceOptions exact;
    exact.mode = 0755;
    ASSERT_TRUE(os::ReplaceFile(file, "x", exact));
    EXPECT_EQ(Mode(file), 0755u);

    const mode_t mask = umask(027);
    ASSERT_TRUE(os::ReplaceFile(root_ + "/new.txt", ""));
    umask(mask);
    EXPECT_EQ(Mode(root_ + "/new.txt"), 0640u);
    EXPECT_EQ(ReadBytes(root_ + "/new.txt"), "");
    EXPECT_EQ(Entries(root_), (std::vector<std::string>{"a.txt", "new.txt"}));
}

// Links inside the root are followed; a link whose destination lies outside
// the root is refused by name and the outside file keeps its bytes. Outside
// the root, links lead where they point.
TEST_F(FileReplaceTest, WritesBelowTheRootNeverLeaveIt) {
    WriteBytes(outside_ + "/victim", "outside");
    WriteBytes(root_ + "/real.txt", "inside");
    fs::create_directories(root_ + "/sub");
    const struct {
        const char* name;
        std::string link;    // created as a link to `to`
        std::string to;
        std::string target;  // what is replaced
        std::string refused; // the link named in the failure; empty = success
    } kCases[] = {
        {"file link inside", root_ + "/in.txt", root_ + "/real.txt", root_ + "/in.txt", ""},
        {"file link out", root_ + "/out.txt", outside_ + "/victim", root_ + "/out.txt", root_ + "/out.txt"},
        {"relative link out", root_ + "/rel.txt", "../outside/victim", root_ + "/rel.txt", root_ + "/rel.txt"},
        {"dangling link out", root_ + "/dang.txt", outside_ + "/new", root_ + "/dang.txt", root_ + "/dang.txt"},
        {"folder link out", root_ + "/sub/dir", outside_, root_ + "/sub/dir/victim", root_ + "/sub/dir"},
        {"dot-dot out", "", "", root_ + "/../outside/victim", root_ + "/../outside/victim"},
        {"outside the root", outside_ + "/l", outside_ + "/victim2", outside_ + "/l", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        if (!c.link.empty()) {
            ASSERT_EQ(symlink(c.to.c_str(), c.link.c_str()), 0);
        }
        os::FileResult r = os::ReplaceFile(c.target, "written");
        if (c.refused.empty()) {
            EXPECT_TRUE(r) << r.Message();
            EXPECT_EQ(ReadBytes(c.target), "written");
        } else {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error, EACCES);
            EXPECT_EQ(r.path, c.refused);
            EXPECT_NE(r.Message().find("out of the device root"), std::string::npos) << r.Message();
            EXPECT_EQ(errno, EACCES);
        }
    }
    EXPECT_EQ(ReadBytes(outside_ + "/victim"), "outside");
    EXPECT_FALSE(fs::exists(outside_ + "/new"));
    EXPECT_EQ(ReadBytes(root_ + "/real.txt"), "written");
    EXPECT_EQ(Entries(outside_), (std::vector<std::string>{"l", "victim", "victim2"}));
}

// A writer killed mid-replacement leaves a temporary name behind; the next
// replacement of the same target removes it unless its writer still holds it.
TEST_F(FileReplaceTest, StaleTemporariesOfTheTargetAreRemoved) {
    const std::string file = root_ + "/list.txt";
    WriteBytes(file, "old");
    const std::string stale = root_ + "/.list.txt.mltmp-0123456789abcdef";
    const std::string held = root_ + "/.list.txt.mltmp-fedcba9876543210";
    const std::string other = root_ + "/.other.txt.mltmp-0123456789abcdef";
    for (const auto& p : {stale, held, other}) WriteBytes(p, "partial");
    EXPECT_TRUE(os::IsReplaceTempName(".list.txt.mltmp-0123456789abcdef"));
    EXPECT_FALSE(os::IsReplaceTempName("list.txt"));
    EXPECT_FALSE(os::IsReplaceTempName(".list.txt.mltmp-0123"));
    const int holder = open(held.c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);  // a writer at work

    ASSERT_TRUE(os::ReplaceFile(file, "new"));
    EXPECT_EQ(Entries(root_),
              (std::vector<std::string>{".list.txt.mltmp-fedcba9876543210", ".other.txt.mltmp-0123456789abcdef",
                                        "list.txt"}));
    close(holder);
    EXPECT_EQ(os::RemoveStaleTemps(file), 1);
    EXPECT_EQ(os::RemoveStaleTemps(root_ + "/other.txt"), 1);
    EXPECT_EQ(Entries(root_), std::vector<std::string>{"list.txt"});
}

// Every failure says why in words, sets errno to the same reason, keeps the
// old file and leaves no temporary file.
TEST_F(FileReplaceTest, FailuresSayWhy) {
    const std::string file = root_ + "/a.txt";
    WriteBytes(file, "old");
    {
        os::ScopedFaultHook full([](os::FaultSite s, int64_t) { return s == os::FaultSite::ReplaceFlush ? ENOSPC : 0; });
        os::FileResult r = os::ReplaceFile(file, "new");
        EXPECT_EQ(r.error, ENOSPC);
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(r.Message(), file + ": no space left on device");
    }
    os::FileResult missing = os::ReplaceFile(root_ + "/no/such/folder/f", "x");
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_EQ(missing.Reason(), "no such file or directory");
    fs::create_directories(root_ + "/dir");
    EXPECT_EQ(os::ReplaceFile(root_ + "/dir", "x").error, EISDIR);
    ASSERT_EQ(mkfifo((root_ + "/fifo").c_str(), 0600), 0);
    EXPECT_EQ(os::ReplaceFile(root_ + "/fifo", "x").Reason(), "not a regular file");
    // Content that gives up abandons the replacement.
    os::FileResult abandoned = os::ReplaceFile(file, [](os::FileSink& sink) { return sink.Put("half") && false; });
    EXPECT_FALSE(abandoned);
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(Entries(root_), (std::vector<std::string>{"a.txt", "dir", "fifo"}));
}

}  // namespace
