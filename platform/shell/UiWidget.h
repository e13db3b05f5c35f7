// UiWidget: a home-screen widget as the shell drives it. The shell
//   1. creates it (CreateWidgetInstance of the plug-in),
//   2. asks GetGridSize, places it (SetPos) on its home screen window, which
//      becomes GetParentWnd(), and adds it as a child,
//   3. calls StartWidget (non-zero: started),
//   4. delivers paint, touches and timers (timers set on GetParentWnd() with
//      the widget's identifier arrive in its OnTimer),
//   5. on exit calls EndWidget, removes it and deletes it.
#pragma once
#include "platform/kv/KvWindow.h"
#include "platform/shell/UiDesktopItem.h"

class UiWidget : public UiDesktopItem {
public:
    UiWidget() = default;
    ~UiWidget() override = default;

    // Called once the widget has its final size and parent window. The
    // arguments are the shell's (0 and null here). Returns non-zero on success.
    virtual int StartWidget(DWORD flags, void* reserved);
    // Called before the shell deletes the widget.
    virtual void EndWidget();

    // The home screen window the widget lives in (timers go there).
    HWND GetParentWnd() const { return parentWnd_; }
    void SetParentWnd(HWND hwnd) { parentWnd_ = hwnd; }

private:
    HWND parentWnd_ = nullptr;
};

// The plug-in's export: a new widget, or null.
extern "C" {
typedef UiWidget* (*CreateWidgetInstanceFn)();
}
