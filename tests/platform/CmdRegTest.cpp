// moonleaf reg, run as a program: its output format, exit statuses and the
// values it leaves for the device's registry calls.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/os/Registry.h"
#include "tests/common/TempDeviceRoot.h"

namespace {

// Path of the built tool, taken from the ML_BINARY_DIR macro.
const std::string kMoonleaf = ML_BINARY_DIR "/tools/moonleaf/moonleaf";

class CmdRegTest : public ::testing::Test {
protected:
    // Runs "moonleaf reg ARGS"; returns the exit status, fills out/err.
    int Reg(const std::string& args, std::string* out = nullptr, std::string* err = nullptr) {
        // The tool path and the output files are single-quoted for the shell, while `args` is
        // passed as written; the arguments carry their own quotes so that backslashes reach the
        // tool unchanged.
        std::string cmd = "'" + kMoonleaf + "' reg " + args + " >'" + dir_ + "/o' 2>'" + dir_ + "/e'";
        int s = std::system(cmd.c_str());
        if (out) *out = mltest::ReadBytes(dir_ + "/o");
        if (err) *err = mltest::ReadBytes(dir_ + "/e");
        // -1 when the tool did not exit normally, for example when killed by a signal.
        return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    }
    const mltest::TempDeviceRoot root_{"ml-cmdreg"};
    // A reference into root_, which is declared first and so is constructed before this member
    // binds to its path.
    const std::string& dir_ = root_.Path();
};

// Shell-quoted relative key; kFull is the full name the tool prints for it.
const char* const kKey = "'SOFTWARE\\Corvane\\Homedeck\\Main\\WidgetMoonleaf'";
const char* const kFull = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\Homedeck\\Main\\WidgetMoonleaf";

TEST_F(CmdRegTest, SetQueryDelete) {
    std::string out, err;
    // A missing key exits with 1 and says "not found" on stderr.
    EXPECT_EQ(Reg(std::string("query ") + kKey, &out, &err), 1);
    EXPECT_NE(err.find("not found"), std::string::npos);
    EXPECT_EQ(Reg(std::string("set ") + kKey + " IsHide dword 0"), 0);
    // The HKLM prefix names the same key as the bare relative path.
    EXPECT_EQ(Reg(std::string("set 'HKLM\\SOFTWARE\\Corvane\\Homedeck\\Main\\WidgetMoonleaf' FestRefreshReq dword 0x4D4C5246")), 0);
    EXPECT_EQ(Reg(std::string("set ") + kKey + " Note sz '节日\tlist'"), 0);
    EXPECT_EQ(Reg(std::string("query ") + kKey, &out), 0);
    // Values are listed sorted by name; a DWORD is shown as eight hex digits with its decimal
    // value, and a tab inside a string is shown as "\t".
    EXPECT_EQ(out, std::string(kFull) + "\tFestRefreshReq\tREG_DWORD\t0x4d4c5246 (1296847430)\n" + kFull +
                       "\tIsHide\tREG_DWORD\t0x00000000 (0)\n" + kFull + "\tNote\tREG_SZ\t节日\\tlist\n");
    // Value names are matched without regard to case.
    EXPECT_EQ(Reg(std::string("query ") + kKey + " ishide", &out), 0);
    EXPECT_EQ(out, std::string(kFull) + "\tIsHide\tREG_DWORD\t0x00000000 (0)\n");
    EXPECT_EQ(Reg(std::string("query ") + kKey + " Nothing", &out, &err), 1);
    EXPECT_EQ(out, "");

    // What the device's calls see.
    HKEY k = nullptr;
    // The device registry calls read what the tool wrote.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Homedeck\\Main\\WidgetMoonleaf", 0, KEY_READ, &k),
              ERROR_SUCCESS);
    DWORD v = 0, type = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(k, u"FestRefreshReq", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(v, 0x4D4C5246u);
    RegCloseKey(k);

    EXPECT_EQ(Reg(std::string("delete ") + kKey + " Note"), 0);
    // Deleting a value that is already gone exits with 1; deleting a parent key removes the keys
    // below it.
    EXPECT_EQ(Reg(std::string("delete ") + kKey + " Note"), 1);
    EXPECT_EQ(Reg("delete 'SOFTWARE\\Corvane'"), 0);
    EXPECT_EQ(Reg(std::string("query ") + kKey), 1);
    EXPECT_EQ(Reg("delete 'SOFTWARE\\Corvane'"), 1);
}

TEST_F(CmdRegTest, MalformedArgumentsExitTwo) {
    // Each case must exit with 2 and print the usage: missing or extra arguments, an unknown type,
    // a negative, out-of-range, padded or junk-suffixed number, a bare "0x", and other hives named
    // in full or abbreviated.
    for (const char* args : {"", "query", "fetch X", "set X Y dword", "set X Y qword 1", "set X Y dword -1",
                             "set X Y dword 4294967296", "set X Y dword 12abc", "query '\\\\'", "query HKLM",
                             "query X Y Z", "set X Y dword ' 5'", "set X Y dword 0x", "query 'HKEY_CURRENT_USER\\X'",
                             "query 'HKCU\\Software'", "set 'hkey_classes_root\\X' Y dword 1", "delete HKU",
                             "query '\\HKCU\\X'"}) {
        SCOPED_TRACE(args);
        std::string err;
        EXPECT_EQ(Reg(args, nullptr, &err), 2);
        EXPECT_NE(err.find("usage: moonleaf reg"), std::string::npos) << err;
    }
}

// DWORD data is decimal, with leading zeros allowed, or hex after 0x or 0X, up to 4294967295.
TEST_F(CmdRegTest, DwordDataIsDecimalOrHex) {
    const struct {
        const char* data;
        const char* shown;
    } kCases[] = {
        {"0", "0x00000000 (0)"},
        {"010", "0x0000000a (10)"},  // decimal, not octal
        {"0x1F", "0x0000001f (31)"},
        {"0X4d4c5246", "0x4d4c5246 (1296847430)"},
        {"4294967295", "0xffffffff (4294967295)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.data);
        std::string out, err;
        ASSERT_EQ(Reg(std::string("set ") + kKey + " V dword " + c.data, nullptr, &err), 0) << err;
        ASSERT_EQ(Reg(std::string("query ") + kKey + " V", &out), 0);
        EXPECT_EQ(out, std::string(kFull) + "\tV\tREG_DWORD\t" + c.shown + "\n");
    }
}

TEST_F(CmdRegTest, DamagedStoreIsReportedNotCrashedOn) {
    // A store file of 2048 'z' bytes cannot be read; query reports it and exits with 1, and set
    // also exits with 1.
    std::ofstream(os::RegistryPath()) << std::string(2048, 'z');
    std::string err;
    EXPECT_EQ(Reg(std::string("query ") + kKey, nullptr, &err), 1);
    EXPECT_NE(err.find("damaged or unreadable"), std::string::npos) << err;
    EXPECT_EQ(Reg(std::string("set ") + kKey + " IsHide dword 1", nullptr, &err), 1);
}

// An empty store file is a new store; a full disk is named as such (in a
// private mount of a tiny file system, where user namespaces exist).
TEST_F(CmdRegTest, EmptyStoreIsNewAndAFullDiskSaysSo) {
    // An empty store file holds no keys, and set writes into it.
    std::ofstream(os::RegistryPath()).close();
    std::string err;
    EXPECT_EQ(Reg(std::string("query ") + kKey, nullptr, &err), 1);
    EXPECT_EQ(err, std::string("moonleaf reg: ") + kFull + ": not found\n");
    EXPECT_EQ(Reg(std::string("set ") + kKey + " IsHide dword 1", nullptr, &err), 0) << err;

    // The full-disk part needs user namespaces and is skipped when `unshare` cannot create them.
    if (std::system("unshare -rm true 2>/dev/null") != 0) GTEST_SKIP() << "no user namespaces";
    const std::string disk = dir_ + "/disk";
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    // Inside a private mount namespace, a 12 KiB tmpfs is mounted over `disk`, and MOONLEAF_ROOT
    // points the tool there; the set must fail with exit 1 and the full-disk message.
    const std::string cmd = "MOONLEAF_ROOT='" + disk + "' unshare -rm sh -c 'mount -t tmpfs -o size=12k tmpfs " + disk +
                            " && " + kMoonleaf + " reg set SOFTWARE/Corvane/Homedeck/Main/WidgetMoonleaf IsHide dword 1' 2>'" +
                            dir_ + "/e'";
    const int s = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 1);
    EXPECT_EQ(mltest::ReadBytes(dir_ + "/e"), std::string("moonleaf reg: ") + kFull + ": the disk is full\n");
}

}  // namespace
