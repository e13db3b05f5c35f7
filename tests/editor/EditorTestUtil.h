// A device for editor tests: a fresh device root (list file, registry), a
// headless loop with a virtual clock, dialogs answered from a script in
// strict mode (an unanswered dialog ends at once), and a record of every
// text drawn, which is how the self-closing notices are seen.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/CSampleMainWnd.h"
#include "handshake/WidgetHandshake.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/KvTheme.h"
#include "platform/kv/base/KvText.h"
#include "platform/kv/controls/KvDialogScript.h"
#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/os/Registry.h"
#include "tests/common/TempDeviceRoot.h"

namespace edtest {

inline std::string U8(const char16_t* s) { return s ? kv::text::ToUtf8(s) : std::string("(null)"); }
inline std::string U8(const std::u16string& s) { return kv::text::ToUtf8(s); }
inline std::string U8(const CKvStringW& s) { return kv::text::ToUtf8(s.View()); }
inline std::u16string U16(const std::string& s) { return kv::text::FromUtf8(s); }
using mltest::WriteBytes;

// Where a control should sit in its window, and under which id.
struct Placement {
    UiWin* control;
    UINT id;
    int x, y, width, height;
};
inline void ExpectPlacements(std::initializer_list<Placement> cases) {
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.control->GetID(), c.id);
        EXPECT_EQ(c.control->GetPosX(), c.x);
        EXPECT_EQ(c.control->GetPosY(), c.y);
        EXPECT_EQ(c.control->GetWidth(), c.width);
        EXPECT_EQ(c.control->GetHeight(), c.height);
    }
}

// How the widget's registry key looks to the editor.
struct WidgetKeySetup {
    bool key = true;
    bool refreshValue = true;       // FestRefreshReq present
    DWORD refreshType = REG_DWORD;
    bool hideValue = true;          // IsHide present
    DWORD hideType = REG_DWORD;
    DWORD isHide = 0;
    bool damagedStore = false;      // the registry store's file overwritten with junk
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_.emplace("brimwell-test");
        root_ = device_->Root();
        device_->MakeWidgetFolder();
        KvDialogScript::Reset();
        KvDialogScript::SetStrict(true);
        KvSetCloseRequested(false);  // a close in an earlier test does not carry over
        os::LocalStamp start;
        os::ParseLocalStamp(StartMoment(), &start);
        auto b = std::make_unique<HeadlessBackend>(start);
        backend_ = b.get();
        backend_->SetCloseWhenIdle(false);
        loop_ = std::make_unique<KvMessageLoop>(std::move(b));
        loop_->SetDrawRecorder(&drawn_);
    }
    void TearDown() override {
        main_.reset();
        KvDialogScript::Reset();
        loop_.reset();
        device_.reset();
    }
    virtual const char* StartMoment() const { return "2010-02-14 12:00:00"; }

    std::string ListPath() const { return root_ + "/Widgets/Moonleaf/sys_festivals.txt"; }
    // Writes the list file; `utf8` is converted to the ANSI form.
    void WriteList(const std::string& utf8) { WriteBytes(ListPath(), os::Utf16ToAnsi(U16(utf8))); }
    // The list file read back from the ANSI form, as UTF-8.
    std::string ReadList() const { return U8(os::AnsiToUtf16(mltest::ReadBytes(ListPath()))); }

    void SetUpWidgetKey(const WidgetKeySetup& s) {
        if (s.damagedStore) {
            std::ofstream(os::RegistryPath(), std::ios::binary | std::ios::trunc) << std::string(4096, 'z');
            return;
        }
        if (!s.key) return;
        HKEY key = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, handshake::kWidgetRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, &disposition),
                  ERROR_SUCCESS);
        SetValue(key, handshake::kRefreshRequestValue, s.refreshValue, s.refreshType, 0);
        SetValue(key, handshake::kHiddenValue, s.hideValue, s.hideType, s.isHide);
        RegCloseKey(key);
    }
    void ReadyWidget() { SetUpWidgetKey(WidgetKeySetup{}); }
    // FestRefreshReq as a REG_DWORD, or -1 when it cannot be read as one.
    int64_t RefreshValue() const {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, handshake::kWidgetRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return -1;
        DWORD type = 0, value = 0, size = sizeof(value);
        LONG rc = RegQueryValueExW(key, handshake::kRefreshRequestValue, nullptr, &type,
                                   reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        return rc == ERROR_SUCCESS && type == REG_DWORD ? static_cast<int64_t>(value) : -1;
    }

    // Creates and shows the main window over the work area, as Init does.
    CSampleMainWnd& OpenMain() {
        main_ = std::make_unique<CSampleMainWnd>();
        RECT area = KvGetWorkArea();
        main_->Create(area.left, area.top, area.right - area.left, area.bottom - area.top, nullptr, 0, 0, 0);
        main_->Show(true, true);
        loop_->Pump();
        return *main_;
    }

    // A tap in the middle of a control, through the touch path.
    void Tap(UiWin& control, int dx = -1, int dy = -1) {
        RECT r = control.GetScreenRect();
        int x = dx < 0 ? (r.left + r.right) / 2 : r.left + dx;
        int y = dy < 0 ? (r.top + r.bottom) / 2 : r.top + dy;
        loop_->TouchDown(x, y);
        loop_->RunFor(60);
        loop_->TouchUp(x, y);
        loop_->RunFor(500);  // past the double-tap window
    }
    // Taps button `index` of a bar of `count` equal slots.
    void TapSlot(UiWin& bar, int index, int count) {
        int slot = bar.GetWidth() / count;
        Tap(bar, slot * index + slot / 2, bar.GetHeight() / 2);
    }

    void Command(CKvWnd& w, UINT id, int index) { w.OnControlCommand(MAKEWPARAM(id, KVCC_TAP), index); }
    void RowTap(CSampleMainWnd& w, int row, WORD code = KVLN_ITEM_TAP) {
        w.KvDefWndProc(KVM_LIST_NOTIFY, CSampleMainWnd::kListId, MAKELPARAM(static_cast<WORD>(row), code));
    }

    // Every text drawn since the last call, in order (UTF-8).
    std::vector<std::string> TakeDrawnTexts() {
        std::vector<std::string> out;
        for (const KvDrawRecord& r : drawn_)
            if (r.kind == KvDrawRecord::Text) out.push_back(U8(r.text));
        drawn_.clear();
        return out;
    }
    bool DrewText(const std::string& text) {
        for (const std::string& t : TakeDrawnTexts())
            if (t == text) return true;
        return false;
    }
    std::vector<std::string> DialogTexts() const {
        std::vector<std::string> out;
        for (const KvDialogRecord& r : KvDialogScript::Log()) out.push_back(U8(r.text));
        return out;
    }

    // The rows the collection answers, "title|date|detail" each.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        FestivalItemCollection* c = main_->Collection();
        for (int i = 0; i < c->GetItemCount(); ++i)
            rows.push_back(U8(c->GetItemTitle(i)) + "|" + U8(c->GetItemDateText(i)) + "|" + U8(c->GetItemText(i)));
        return rows;
    }

    // Made by SetUp and gone after TearDown (a test may run both again for
    // a fresh device).
    std::optional<mltest::TempDeviceRoot> device_;
    std::string root_;
    HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<KvMessageLoop> loop_;
    std::vector<KvDrawRecord> drawn_;
    std::unique_ptr<CSampleMainWnd> main_;

private:
    static void SetValue(HKEY key, const char16_t* name, bool present, DWORD type, DWORD value) {
        if (!present) return;
        if (type == REG_DWORD) {
            RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        } else {
            const char16_t text[] = u"0";
            RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(text), sizeof(text));
        }
    }
};

// A list with a few records of every kind.
inline const char* kSampleList =
    "#农历生日\n[LunarBirth]\n19800316|阿明|阿明生日\n19900101|小红|小红生日\n19850808|老王|老王生日\n"
    "#公历生日\n[SolarBirth]\n19850308|妈妈|妈妈生日\n"
    "#农历节日\n[Lunar]\n00000815|中秋|中秋节\n"
    "#公历节日\n[Solar]\n00001001|国庆|国庆节\n"
    "#农历假日\n[LunarHoliday]\n"
    "#公历假日\n[SolarHoliday]\n"
    "#公历提醒\n[SolarRemind]\n7|每周|周日打扫\n15|每月|交房租\n20101001|倒计|旅行\n20090102|顺计|戒烟\n";

}  // namespace edtest
