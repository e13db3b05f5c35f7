// The framework's example widget (libWidgetDemo.so): a clock and date in
// Chinese, a picture, a one-second timer, a menu on tapping the picture, a
// notice on double tap and a long-press counter. homedeck runs it with
// --plugin; tests use it to exercise the shell.
#include <memory>
#include <string>

#include "platform/kv/ImagingHelper.h"
#include "platform/kv/KvDC.h"
#include "platform/kv/KvMessageAutoBox.h"
#include "platform/kv/KvPopupMenu.h"
#include "platform/kv/UiStatic.h"
#include "platform/kv/base/KvText.h"
#include "platform/os/Clock.h"
#include "platform/os/DeviceFiles.h"
#include "platform/shell/ShellWidget.h"
#include "platform/shell/UiWidget.h"

// Draws a rounded card holding a picture, a clock and date aligned right, and a status line, and
// refreshes the clock each second from a timer whose ID is the one the widget claims. StartWidget
// must run first: it claims the ID, lays out the children from the widget's size, loads the
// picture from the library's folder and sets the timer that EndWidget kills, while the destructor
// gives the ID back. Each mouse handler lets UiWin handle the event first, then rewrites the
// status line. Releasing a press inside the picture opens a menu, a double tap shows a notice that
// closes itself, and each long press raises a counter.
extern "C" UiWidget* CreateWidgetInstance();

namespace {

// Indexed by SYSTEMTIME's wDayOfWeek, where 0 is Sunday; Tick takes it modulo 7, so any value
// picks an entry.
const char16_t* const kWeekdays[7] = {u"星期日", u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六"};

class PictureWin : public UiWin {
public:
    ImagingHelper picture;
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT*) override { picture.Draw(hdc, rcWin, true, false); }
};

class DemoWidget : public UiWidget {
public:
    ~DemoWidget() override {
        // An ID of 0 means StartWidget never claimed one, so there is nothing to release.
        if (GetID()) SW_ReleaseID(GetID());
    }

    void GetGridSize(int* width, int* height) override {
        *width = 4;
        *height = 2;
    }

    int StartWidget(DWORD, void*) override {
        UINT id = SW_GetFreeID();
        // With no free ID it fails before adding any child or setting the timer.
        if (!id) return 0;
        SetID(id);
        EnableGrabMouseEventOfChildren(true);
        EnablePressedHoldSupport(true);
        // Layout follows the size: a width of 480 gives the clock and date a box 320 wide from x
        // 140, ending 20 short of the right edge.
        const int w = GetWidth(), h = GetHeight();

        // The picture is looked for in image\demo.png beside this library, which is found through
        // CreateWidgetInstance's own address.
        std::u16string folder = os::FolderOf(os::ModuleFileName(reinterpret_cast<const void*>(&CreateWidgetInstance)));
        picture_.picture.LoadImageW((folder + u"image\\demo.png").c_str(), true, true, true);
        picture_.SetPos(24, 24, 96, 96);
        AddChild(&picture_);

        time_.SetPos(140, 16, w - 160, 72);
        time_.SetTextSize(64);
        time_.SetTextWeight(FW_BOLD);
        time_.SetTextColor(RGB(255, 255, 255));
        time_.SetDrawTextFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        AddChild(&time_);

        date_.SetPos(140, 88, w - 160, 36);
        date_.SetTextSize(26);
        date_.SetTextColor(RGB(230, 240, 255));
        date_.SetDrawTextFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        AddChild(&date_);

        status_.SetPos(24, h - 64, w - 48, 40);
        status_.SetTextSize(22);
        status_.SetTextColor(RGB(255, 236, 170));
        status_.SetDrawTextFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
        status_.SetText(u"轻点月亮打开菜单，双击显示通知，长按计数");
        AddChild(&status_);

        // Ticking now fills the clock at once instead of one second later.
        Tick();
        // The timer's ID is the widget's ID, which OnTimer compares to skip other timers on the
        // shared parent window.
        SetTimer(GetParentWnd(), GetID(), 1000, nullptr);
        return 1;
    }

    void EndWidget() override { KillTimer(GetParentWnd(), GetID()); }

    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override {
        UiWin::PaintWin(hdc, rcWin, rcUpdate);
        RECT card{rcWin->left + 8, rcWin->top + 8, rcWin->right - 8, rcWin->bottom - 8};
        hdc->FillRoundRect(card, 20, RGB(20, 36, 72), 0.82);
        hdc->StrokeRoundRect(card, 20, RGB(120, 160, 230), 1.5);
    }

    int OnTimer(UINT id) override {
        if (id == GetID()) Tick();
        return 0;
    }

    int OnLButtonDown(UINT flags, int x, int y) override {
        int r = UiWin::OnLButtonDown(flags, x, y);
        // Remembered at the press so the menu opens only when press and release both fall in the
        // picture; the next press resets it.
        pressedPicture_ = InPicture(x, y);
        return r;
    }

    int OnLButtonUp(UINT flags, int x, int y) override {
        int r = UiWin::OnLButtonUp(flags, x, y);
        if (pressedPicture_ && InPicture(x, y)) {
            pressedPicture_ = false;
            KvPopupMenu menu;
            menu.SetMenuTitle(u"演示菜单");
            menu.AppendMenuItem(16, u"第一项：农历正月初一", 0);
            menu.AppendMenuItem(17, u"第二项：Second item", 0);
            menu.AppendMenuItem(18, u"第三项（不可选）", KVMF_GRAYED);
            menu.AddUserButton(u"关闭");
            // Whatever number the menu returns is shown in the status line.
            int chosen = menu.KvTrackPopupMenu(GetParentWnd(), 0, nullptr, 1);
            SetStatus(kv::text::Format(u"菜单返回 %d", {chosen}));
        }
        return r;
    }

    int OnLButtonDblClk(UINT flags, int x, int y) override {
        int r = UiWin::OnLButtonDblClk(flags, x, y);
        KvMessageAutoBoxV2(GetParentWnd(), u"双击：一秒后自动关闭", nullptr, 1000, 1);
        SetStatus(u"通知已关闭");
        return r;
    }

    int OnPressedHoldTimeup() override {
        int r = UiWin::OnPressedHoldTimeup();
        ++holds_;
        SetStatus(kv::text::Format(u"长按 %d 次", {holds_}));
        return r;
    }

private:
    // The test is half-open: with the picture at x 24 and 96 wide, x from 24 to 119 hits and 120
    // misses.
    bool InPicture(int x, int y) const {
        return x >= picture_.GetPosX() && x < picture_.GetPosX() + picture_.GetWidth() && y >= picture_.GetPosY() &&
               y < picture_.GetPosY() + picture_.GetHeight();
    }

    void SetStatus(const std::u16string& text) {
        status_.SetText(text.c_str());
        // The label is invalidated so the new text gets painted.
        status_.Invalidate();
    }

    void Tick() {
        SYSTEMTIME st;
        GetLocalTime(&st);
        time_.SetText(kv::text::Format(u"%02d:%02d:%02d", {static_cast<int>(st.wHour), static_cast<int>(st.wMinute),
                                                        static_cast<int>(st.wSecond)})
                          .c_str());
        time_.Invalidate();
        std::u16string date = kv::text::Format(
            u"%d年%d月%d日 %s",
            {static_cast<int>(st.wYear), static_cast<int>(st.wMonth), static_cast<int>(st.wDay), kWeekdays[st.wDayOfWeek % 7]});
        // The date is repainted only when its text changes, such as at midnight, while the time is
        // repainted on every tick.
        if (date != date_.GetText()) {
            date_.SetText(date.c_str());
            date_.Invalidate();
        }
    }

    PictureWin picture_;
    UiStatic time_, date_, status_;
    bool pressedPicture_ = false;
    int holds_ = 0;
};

}  // namespace

extern "C" UiWidget* CreateWidgetInstance() { return new DemoWidget(); }
