// KvWindow: a top-level window (the device's HWND). It is a UiWin placed in
// screen coordinates; open windows are stacked in the order they were opened
// and drawn onto one screen image. A modal window takes every touch while
// it is the topmost modal one; windows below it get none. Timers set on a
// KvWindow (SetTimer) are delivered to the window of its tree whose
// identifier they carry, or to the KvWindow itself when none has it.
#pragma once
#include "platform/kv/UiWin.h"

class KvWindow : public UiWin {
public:
    KvWindow() = default;
    ~KvWindow() override;

    // Opens the window on top of the others (no-op when open) / closes it.
    void OpenWindow();
    void CloseWindow();
    bool IsOpen() const { return open_; }

    void SetModal(bool modal) { modal_ = modal; }
    bool IsModal() const { return modal_; }

    // Asked on each move of a touch that went down on `target` (one of this
    // window's descendants), with the distance moved so far. Returning true
    // takes the touch over: `target` gets OnTouchCancel and this window
    // gets a touch-down at the original point, then the moves and the up.
    // Not asked when `target` or one of its ancestors has disabled
    // EnableScrollableParent. The base window never takes touches over.
    virtual bool InterceptTouch(UiWin* target, int dx, int dy) { return false; }

private:
    friend class KvMessageLoop;
    bool open_ = false;
    bool modal_ = false;
};

// Window timers: a repeating timer `id` of `elapseMs` on `hwnd` (a second
// SetTimer with the same pair restarts it). `proc` must be null: timers
// always arrive as OnTimer. Returns `id` (non-zero) on success, 0 when there
// is no loop or no window.
UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, void* proc);
BOOL KillTimer(HWND hwnd, UINT id);
// Ends the outermost message loop with `code`; nested loops return at once.
void PostQuitMessage(int code);
