// Both sides of the refresh handshake over the registry store.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "handshake/WidgetHandshake.h"
#include "platform/os/FaultSim.h"
#include "platform/os/Registry.h"
#include "tests/widget/WidgetFixture.h"

namespace {

// Each test gets a fresh TempRoot. TearDown removes any fault hook a test installed, so a failing
// expectation cannot leave faults active for the next test.
class RefreshRequestTest : public ::testing::Test {
protected:
    void TearDown() override { os::SetFaultHook({}); }

    // The shell's record of the installed widget: the key and, optionally, IsHide.
    void InstallKey(bool withIsHide, DWORD isHide = 0) {
        // RegCreateKeyExW opens the key if it already exists, so calling this again only rewrites
        // IsHide.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, handshake::kWidgetRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        if (withIsHide) SetDword(key, handshake::kHiddenValue, isHide);
        RegCloseKey(key);
    }
    // ASSERT_EQ inside a void helper returns from the helper only; the calling test continues
    // after a recorded failure.
    static void SetDword(HKEY key, const char16_t* name, DWORD v) {
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
    }
    // Opens an existing key; if InstallKey has not run, the open assertion fails here.
    void SetValue(const char16_t* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, handshake::kWidgetRegistryKey, 0, KEY_READ, &key), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // "absent", or "TYPE:VALUE" for a REG_DWORD, or "TYPE" otherwise.
    std::string Stored(const char16_t* name) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, handshake::kWidgetRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return "no key";
        BYTE buf[64] = {};
        DWORD type = 0, size = sizeof(buf);
        const LONG rc = RegQueryValueExW(key, name, nullptr, &type, buf, &size);
        RegCloseKey(key);
        // Only a not-found result reads as "absent"; any other return code falls through to the
        // type check.
        if (rc == ERROR_FILE_NOT_FOUND) return "absent";
        if (type != REG_DWORD) return std::to_string(type);
        DWORD v;
        std::memcpy(&v, buf, 4);
        return std::to_string(type) + ":" + std::to_string(v);
    }

    widgettest::TempRoot root;
};

// The marker must differ from 0, because ReadRefreshRequest returns 0 for "no request".
TEST_F(RefreshRequestTest, MarkerIsOneNonZeroConstant) { static_assert(handshake::kRefreshRequestMarker != 0); }

// Without the key, no call creates it. Clearing is a no-op, and requesting reports failure.
TEST_F(RefreshRequestTest, NoKeyMeansNoRequestAndNothingCreated) {
    EXPECT_EQ(ReadRefreshRequest(), 0u);
    ClearRefreshRequest();
    EXPECT_EQ(QueryWidgetStatus(), WidgetMissing);
    EXPECT_FALSE(RequestWidgetRefresh());
    EXPECT_EQ(Stored(handshake::kRefreshRequestValue), "no key");
}

TEST_F(RefreshRequestTest, FirstPollCreatesTheValueAndTheEditorSeesTheWidget) {
    InstallKey(true);
    // With IsHide present but no request value, the status is Outdated. The first
    // ReadRefreshRequest then creates the value as DWORD 0, which turns the status to Ready.
    EXPECT_EQ(QueryWidgetStatus(), WidgetOutdated);  // no widget has polled yet
    EXPECT_EQ(ReadRefreshRequest(), 0u);
    EXPECT_EQ(Stored(handshake::kRefreshRequestValue), "4:0");
    EXPECT_EQ(QueryWidgetStatus(), WidgetReady);

    // Request, poll, clear: one round of the exchange.
    EXPECT_TRUE(RequestWidgetRefresh());
    EXPECT_EQ(ReadRefreshRequest(), handshake::kRefreshRequestMarker);
    EXPECT_EQ(ReadRefreshRequest(), handshake::kRefreshRequestMarker);  // reading alone does not consume it
    ClearRefreshRequest();
    EXPECT_EQ(ReadRefreshRequest(), 0u);
    EXPECT_EQ(Stored(handshake::kRefreshRequestValue), "4:0");
}

TEST_F(RefreshRequestTest, StatusTable) {
    const struct {
        const char* name;
        bool isHide;
        DWORD isHideValue;
        int request;  // -1 absent, -2 REG_SZ, else the DWORD
        WidgetStatus status;
    } kCases[] = {
        {"shown", true, 0, 0, WidgetReady},
        {"other IsHide values count as shown", true, 7, 0, WidgetReady},
        {"hidden", true, 1, 0, WidgetHidden},
        {"request pending", true, 0, static_cast<int>(handshake::kRefreshRequestMarker), WidgetReady},
        {"no IsHide", false, 0, 0, WidgetMissing},
        {"no request value comes first", false, 0, -1, WidgetOutdated},
        {"request value of another type", true, 0, -2, WidgetBadValue},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Deleting the key gives each row only the values that row writes.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, handshake::kWidgetRegistryKey);
        InstallKey(c.isHide, c.isHideValue);
        if (c.request >= 0) {
            const DWORD v = static_cast<DWORD>(c.request);
            SetValue(handshake::kRefreshRequestValue, REG_DWORD, &v, 4);
        } else if (c.request == -2) {
            // Four bytes: the unit '1' and its terminator, stored as text rather than a DWORD.
            SetValue(handshake::kRefreshRequestValue, REG_SZ, u"1", 4);
        }
        EXPECT_EQ(QueryWidgetStatus(), c.status);
    }
    // IsHide of another type.
    SetValue(handshake::kRefreshRequestValue, REG_DWORD, "\0\0\0\0", 4);
    SetValue(handshake::kHiddenValue, REG_SZ, u"1", 4);
    EXPECT_EQ(QueryWidgetStatus(), WidgetBadValue);
}

// A damaged or unreadable store is not a missing widget.
TEST_F(RefreshRequestTest, UnreadableStoreIsNotAMissingWidget) {
    InstallKey(true);
    SetValue(handshake::kRefreshRequestValue, REG_DWORD, "\0\0\0\0", 4);
    for (os::FaultSite site : {os::FaultSite::RegistryOpen, os::FaultSite::RegistryQuery}) {
        SCOPED_TRACE(os::FaultSiteName(site));
        // The scoped hook fails only the chosen site with EIO and is removed when the loop
        // iteration ends.
        os::ScopedFaultHook fault([site](os::FaultSite s, int64_t) { return s == site ? EIO : 0; });
        EXPECT_EQ(QueryWidgetStatus(), WidgetStoreUnreadable);
    }
    // Removes the store and its side files, then writes 4096 bytes that are not a valid store. A
    // store that cannot be parsed must report Unreadable, not Missing.
    for (const char* side : {"", "-wal", "-shm"}) std::remove((os::RegistryPath() + side).c_str());
    std::ofstream(os::RegistryPath()) << std::string(4096, 'z');
    EXPECT_EQ(QueryWidgetStatus(), WidgetStoreUnreadable);
}

// Unlike an absent value, a value of another type is not replaced by DWORD 0. Its stored type
// stays 1, then 3.
TEST_F(RefreshRequestTest, ValueOfAnotherTypeIsNoRequestAndStaysUntouched) {
    InstallKey(true);
    const char16_t text[] = u"a long text value";
    SetValue(handshake::kRefreshRequestValue, REG_SZ, text, sizeof(text));
    EXPECT_EQ(ReadRefreshRequest(), 0u);
    EXPECT_EQ(Stored(handshake::kRefreshRequestValue), "1");
    SetValue(handshake::kRefreshRequestValue, REG_BINARY, "\x46\x52", 2);  // shorter than a DWORD
    EXPECT_EQ(ReadRefreshRequest(), 0u);
    EXPECT_EQ(Stored(handshake::kRefreshRequestValue), "3");
}

TEST_F(RefreshRequestTest, ReadFailureNeverOverwritesAPendingRequest) {
    InstallKey(true);
    ASSERT_TRUE(RequestWidgetRefresh());
    // During a query fault, ReadRefreshRequest returns 0 but must not write 0 as it does for an
    // absent value. The marker is still there once the hook is cleared.
    os::SetFaultHook([](os::FaultSite site, int64_t) { return site == os::FaultSite::RegistryQuery ? EIO : 0; });
    EXPECT_EQ(ReadRefreshRequest(), 0u);
    os::SetFaultHook({});
    EXPECT_EQ(ReadRefreshRequest(), handshake::kRefreshRequestMarker);
}

}  // namespace
