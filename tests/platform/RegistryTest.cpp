// The SQLite registry: values and errors through the device's calls, a
// damaged store, injected faults, and two processes sharing the store.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/os/FaultSim.h"
#include "platform/os/Registry.h"
#include "tests/common/TempDeviceRoot.h"

namespace {

const char16_t* const kKey = u"SOFTWARE\\Corvane\\Homedeck\\Main\\WidgetMoonleaf";

class RegistryTest : public ::testing::Test {
protected:
    void TearDown() override {
        os::SetFaultHook({});
        EXPECT_TRUE(device_.Remove());
    }
    // Removes the store's file and SQLite's files beside it (registry.db*).
    static void RemoveStore() {
        const std::filesystem::path store = os::RegistryPath();
        for (const std::string& name : mltest::Entries(store.parent_path()))
            if (name.rfind(store.filename().string(), 0) == 0) std::filesystem::remove_all(store.parent_path() / name);
    }
    HKEY Create(const char16_t* sub = kKey) {
        HKEY k = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        return k;
    }
    static LONG SetDword(HKEY k, const char16_t* name, DWORD v) {
        return RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    }
    static LONG GetDword(HKEY k, const char16_t* name, DWORD* v, DWORD* type = nullptr) {
        DWORD t = 0, size = sizeof *v;
        LONG r = RegQueryValueExW(k, name, nullptr, &t, reinterpret_cast<BYTE*>(v), &size);
        if (type) *type = t;
        return r;
    }
    // One open-read-close round, as the widget's poll does.
    static LONG Poll(const char16_t* name, DWORD* v) {
        HKEY k = nullptr;
        LONG r = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &k);
        if (r != ERROR_SUCCESS) return r;
        r = GetDword(k, name, v);
        RegCloseKey(k);
        return r;
    }
    mltest::TempDeviceRoot device_{"ml-reg"};
    const std::string root_ = device_.Root();
};

TEST_F(RegistryTest, ValuesRoundTripWithTheirTypes) {
    DWORD disposition = 0;
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(SetDword(k, u"IsHide", 1), ERROR_SUCCESS);
    const char16_t text[] = u"农历 text";
    EXPECT_EQ(RegSetValueExW(k, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), ERROR_SUCCESS);
    RegCloseKey(k);

    // Reopen read-only (as the callers do) and write through it anyway.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\corvane\\HOMEDECK\\main\\widgetmoonleaf", 0, KEY_READ, &k),
              ERROR_SUCCESS);
    DWORD v = 0, type = 0;
    EXPECT_EQ(GetDword(k, u"ishide", &v, &type), ERROR_SUCCESS);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(SetDword(k, u"IsHide", 0), ERROR_SUCCESS);
    EXPECT_EQ(GetDword(k, u"IsHide", &v), ERROR_SUCCESS);
    EXPECT_EQ(v, 0u);

    // A REG_SZ read: size query, too small a buffer, then the text.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(k, u"Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, sizeof text);
    char16_t small[2];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(k, u"Name", nullptr, &type, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof text);
    char16_t back[32];
    size = sizeof back;
    EXPECT_EQ(RegQueryValueExW(k, u"Name", nullptr, &type, reinterpret_cast<BYTE*>(back), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(back), text);

    // A 4-byte read of the REG_SZ succeeds only in reporting the type: the
    // caller checks it (the widget treats a non-DWORD as no request).
    EXPECT_EQ(GetDword(k, u"Name", &v, &type), ERROR_MORE_DATA);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(GetDword(k, u"FestRefreshReq", &v), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegSetValueExW(k, u"Bad", 0, REG_DWORD, reinterpret_cast<const BYTE*>(text), 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteValueW(k, u"Name"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(k, u"Name"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);  // closed handles are refused, not used
    EXPECT_EQ(GetDword(k, u"IsHide", &v), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, MissingStoreAndKeysFailWithoutCreatingAnything) {
    HKEY k = reinterpret_cast<HKEY>(0x1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(k, nullptr);
    struct stat st;
    EXPECT_NE(stat(os::RegistryPath().c_str(), &st), 0);

    RegCloseKey(Create(u"SOFTWARE\\Other"));
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    // Every ancestor of a created key exists; deleting a key takes its subtree.
    RegCloseKey(Create());
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Homedeck", 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Other", 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
}

TEST_F(RegistryTest, WriteThroughAHandleWhoseKeyWasDeletedLeavesNothingBehind) {
    // The widget's clear (open, then write) racing an uninstall of its key.
    HKEY stale = Create();
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(stale, u"FestRefreshReq", 0), ERROR_KEY_DELETED);
    RegCloseKey(stale);
    // A fresh install of the key starts empty: no value from the stale write.
    HKEY k = Create();
    std::vector<os::RegValueEntry> values;
    EXPECT_EQ(os::RegListValues("SOFTWARE\\Corvane\\Homedeck\\Main\\WidgetMoonleaf", &values), ERROR_SUCCESS);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(SetDword(k, u"FestRefreshReq", 0), ERROR_SUCCESS);
    RegCloseKey(k);
}

TEST_F(RegistryTest, DamagedStoreFailsEveryCallCleanly) {
    const struct {
        const char* name;
        std::string content;  // written over the store; empty name: a folder instead
    } kCases[] = {
        {"garbage", std::string(4096, 'x')},
        {"truncated header", "SQLite format 3"},
        {"folder in its place", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string path = os::RegistryPath();
        RemoveStore();
        if (c.content.empty()) {
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        } else {
            std::ofstream(path, std::ios::binary) << c.content;
        }
        HKEY k = nullptr;
        EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &k), ERROR_SUCCESS);
        EXPECT_EQ(k, nullptr);
        EXPECT_NE(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(k, nullptr);
        EXPECT_NE(RegDeleteKeyW(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);
        std::vector<os::RegValueEntry> values;
        EXPECT_NE(os::RegListValues("HKLM\\SOFTWARE", &values), ERROR_SUCCESS);
        std::filesystem::remove_all(path);
    }
}

// A store file without tables is a new store, not a damaged one: an empty
// file, or the file another process has just made and not yet filled.
TEST_F(RegistryTest, EmptyStoreFileIsANewStore) {
    std::ofstream(os::RegistryPath()).close();  // 0 bytes
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    std::vector<os::RegValueEntry> values;
    EXPECT_EQ(os::RegListValues("HKLM\\SOFTWARE", &values), ERROR_FILE_NOT_FOUND);
    k = Create();
    EXPECT_EQ(SetDword(k, u"IsHide", 0), ERROR_SUCCESS);
    RegCloseKey(k);
    DWORD v = 1;
    EXPECT_EQ(Poll(u"IsHide", &v), ERROR_SUCCESS);
    EXPECT_EQ(v, 0u);
}

// A reader polling while another process creates the store finds the key
// missing until it exists, and never reports the store as damaged.
TEST_F(RegistryTest, FirstCreationRaceNeverLooksDamaged) {
    constexpr int kRounds = 60;
    int damaged = 0, found = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string root = root_ + "/r" + std::to_string(round);
        setenv("MOONLEAF_ROOT", root.c_str(), 1);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            HKEY k = nullptr;
            LONG r = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
            if (r == ERROR_SUCCESS) r = SetDword(k, u"IsHide", 0);
            _exit(r == ERROR_SUCCESS ? 0 : 1);
        }
        // Poll until the key is there; once the creator has ended, the
        // next poll must find it.
        int status = 0;
        bool ended = false;
        for (;;) {
            HKEY k = nullptr;
            const LONG r = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &k);
            damaged += r == ERROR_BADDB;
            if (r == ERROR_SUCCESS) {
                RegCloseKey(k);
                ++found;
                break;
            }
            if (ended) break;
            ended = waitpid(child, &status, WNOHANG) == child;
        }
        if (!ended) {
            ASSERT_EQ(waitpid(child, &status, 0), child);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    setenv("MOONLEAF_ROOT", root_.c_str(), 1);
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(found, kRounds);
}

// The store is written through its file and SQLite's files beside it: a
// link there that leads out of the device root is refused, and the file it
// names keeps its bytes.
TEST_F(RegistryTest, LinksOutOfTheRootAreRefused) {
    const mltest::TempFolder outsideTmp("ml-reg");
    const std::string outside = outsideTmp.File("outside");
    ASSERT_EQ(mkdir(outside.c_str(), 0755), 0);
    for (const char* side : {"", "-wal", "-journal"}) {
        SCOPED_TRACE(std::string("registry.db") + side);
        std::ofstream(outside + "/victim").close();  // empty: SQLite would make it a store
        ASSERT_EQ(symlink((outside + "/victim").c_str(), (os::RegistryPath() + side).c_str()), 0);
        HKEY k = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
                  ERROR_ACCESS_DENIED);
        EXPECT_EQ(k, nullptr);
        std::ifstream in(outside + "/victim");
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, "");
        RemoveStore();
    }
}

TEST_F(RegistryTest, InjectedFaultAtEachStepFailsThatCallOnly) {
    RegCloseKey(Create());
    using os::FaultSite;
    for (FaultSite failing : {FaultSite::RegistryOpen, FaultSite::RegistryFindKey, FaultSite::RegistryQuery,
                              FaultSite::RegistrySet, FaultSite::RegistryDeleteValue}) {
        SCOPED_TRACE(os::FaultSiteName(failing));
        os::SetFaultHook([&](FaultSite s, int64_t) { return s == failing ? EIO : 0; });
        HKEY k = nullptr;
        LONG r = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &k);
        if (failing == FaultSite::RegistryOpen || failing == FaultSite::RegistryFindKey) {
            EXPECT_NE(r, ERROR_SUCCESS);
            EXPECT_EQ(k, nullptr);
        } else {
            ASSERT_EQ(r, ERROR_SUCCESS);
            DWORD v;
            if (failing == FaultSite::RegistryQuery) {
                EXPECT_EQ(GetDword(k, u"IsHide", &v), ERROR_CANTREAD);
            } else if (failing == FaultSite::RegistrySet) {
                EXPECT_EQ(SetDword(k, u"IsHide", 1), ERROR_CANTWRITE);
            } else {
                EXPECT_EQ(RegDeleteValueW(k, u"IsHide"), ERROR_CANTWRITE);
            }
            RegCloseKey(k);
        }
        os::SetFaultHook({});
        k = Create();
        EXPECT_EQ(SetDword(k, u"IsHide", 7), ERROR_SUCCESS);  // and the store still works afterwards
        RegCloseKey(k);
    }
}

// A writer process and this process poll and write at the same time. No
// call may fail (WAL + busy timeout) and no write may be lost.
TEST_F(RegistryTest, WriterAndPollerInTwoProcessesLoseNothing) {
    HKEY k = Create();
    ASSERT_EQ(SetDword(k, u"Counter", 0), ERROR_SUCCESS);
    RegCloseKey(k);
    constexpr int kWrites = 2000;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        for (int i = 1; i <= kWrites; ++i) {
            HKEY h = nullptr;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &h) != ERROR_SUCCESS) {
                ++failures;
                continue;
            }
            failures += SetDword(h, u"Counter", static_cast<DWORD>(i)) != ERROR_SUCCESS;
            std::string digits = "W" + std::to_string(i);
            std::u16string name(digits.begin(), digits.end());
            failures += SetDword(h, name.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS;
            RegCloseKey(h);
        }
        _exit(failures == 0 ? 0 : 1);
    }
    int pollFailures = 0, writeFailures = 0, decreases = 0;
    DWORD last = 0;
    for (int i = 0; i < 2000; ++i) {
        DWORD v = 0;
        if (Poll(u"Counter", &v) != ERROR_SUCCESS) {
            ++pollFailures;
            continue;
        }
        decreases += v < last;
        last = v;
        // This process writes too (as the widget clears its request).
        HKEY h = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &h) == ERROR_SUCCESS) {
            writeFailures += SetDword(h, u"PollerMark", static_cast<DWORD>(i)) != ERROR_SUCCESS;
            RegCloseKey(h);
        } else {
            ++writeFailures;
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the writer saw failures";
    EXPECT_EQ(pollFailures, 0);
    EXPECT_EQ(writeFailures, 0);
    EXPECT_EQ(decreases, 0);
    DWORD v = 0;
    ASSERT_EQ(Poll(u"Counter", &v), ERROR_SUCCESS);
    EXPECT_EQ(v, static_cast<DWORD>(kWrites));
    std::vector<os::RegValueEntry> values;
    ASSERT_EQ(os::RegListValues("HKLM\\SOFTWARE\\Corvane\\Homedeck\\Main\\WidgetMoonleaf", &values), ERROR_SUCCESS);
    // Counter, PollerMark and one value per write of the writer.
    EXPECT_EQ(values.size(), 2u + kWrites);
}

TEST(RegistryKeyPaths, Normalized) {
    const struct {
        const char* in;
        const char* out;
    } kCases[] = {
        {"SOFTWARE\\A", "HKEY_LOCAL_MACHINE\\SOFTWARE\\A"},
        {"HKLM\\SOFTWARE\\A\\", "HKEY_LOCAL_MACHINE\\SOFTWARE\\A"},
        {"hkey_local_machine\\\\SOFTWARE//A", "HKEY_LOCAL_MACHINE\\SOFTWARE\\A"},
        {"\\", ""},
        {"A\nB", ""},  // control characters are refused
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(os::NormalizeKeyPath(c.in), c.out);
    }
    EXPECT_EQ(os::SubKeyOf("HKEY_LOCAL_MACHINE\\SOFTWARE\\A"), u"SOFTWARE\\A");
}

}  // namespace
