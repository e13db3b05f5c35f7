/*
 * Opens and closes top-level windows through the current message loop and wraps its timers and
 * quit request as free functions; each does nothing, or returns 0 or FALSE, when there is no loop.
 */
#include "platform/kv/KvWindow.h"

#include "platform/kv/KvMessageLoop.h"

// UiWin's destructor then drops the window's timers and any reference the
// loop keeps to it.
KvWindow::~KvWindow() { CloseWindow(); }

void KvWindow::OpenWindow() {
    if (open_) return;
    if (KvMessageLoop* loop = KvMessageLoop::Current()) {
        loop->OpenWindow(this);
        open_ = true;
        Invalidate();
    }
}

void KvWindow::CloseWindow() {
    if (!open_) return;
    // Damage is added before open_ is cleared, since a closed window is not shown and would add
    // none.
    Invalidate();
    open_ = false;
    if (KvMessageLoop* loop = KvMessageLoop::Current()) loop->CloseWindow(this);
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, void* proc) {
    KvMessageLoop* loop = KvMessageLoop::Current();
    if (!loop || !hwnd || proc) return 0;
    loop->SetTimer(hwnd, id, elapseMs);
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    KvMessageLoop* loop = KvMessageLoop::Current();
    return loop && hwnd && loop->KillTimer(hwnd, id) ? TRUE : FALSE;
}

void PostQuitMessage(int code) {
    if (KvMessageLoop* loop = KvMessageLoop::Current()) loop->Quit(code);
}
