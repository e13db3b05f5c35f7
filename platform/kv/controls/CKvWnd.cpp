/*
 * Implements the window lifecycle. Create places the window and runs OnInitDialog, keeping its
 * success in created_, which DoModal checks first. DoModal reopens the window on top, reports it
 * to KvDialogScript, runs KvRunModalLoop on modal_ and then restores the earlier stacking.
 * EndModal either ends that running loop or, when none runs, stores the result for the next
 * DoModal to return at once. The file-level close flag lets KvRunModalLoop tell a user's close
 * apart from a quit the program asked for.
 */
#include "platform/kv/controls/CKvWnd.h"

#include <cstring>

#include "platform/kv/KvTheme.h"
#include "platform/kv/controls/KvControlCommand.h"
#include "platform/kv/controls/KvDialogScript.h"

namespace {
// Set through KvSetCloseRequested; while true, a pending quit is not held over a modal loop but
// ends it.
bool gCloseRequested = false;
}  // namespace

void KvSetCloseRequested(bool closed) { gCloseRequested = closed; }

void KvRequestClose() {
    KvMessageLoop* loop = KvMessageLoop::Current();
    if (!loop) return;
    // Set before the Close event is injected, so a modal loop entered after this treats the
    // pending quit as a close, not as a held start-up quit.
    KvSetCloseRequested(true);
    loop->InjectInput(KvInputEvent{KvInputEvent::Close});
}

int KvRunModalLoop(KvModalState* state) {
    KvMessageLoop* loop = KvMessageLoop::Current();
    if (!loop || !state) return 0;
    // A state already marked done returns its stored result without entering the loop.
    if (state->done) return state->result;
    // Example: a quit asked with code 3 during start-up and no close. It is cleared, the dialog
    // runs and returns its own result, then Quit(3) is requested again.
    const bool heldQuit = loop->QuitRequested() && !gCloseRequested;
    const int heldCode = loop->ExitCode();
    if (heldQuit) loop->ResetQuit();
    const int result = loop->RunModal(state);
    if (heldQuit) {
        // The quit asked for before the dialog still ends the program, with
        // the code it was asked with.
        loop->ResetQuit();
        loop->Quit(heldCode);
    }
    return result;
}

CKvWnd::CKvWnd() { UiWin::SetBgColor(KvGetThemeColor(0)); }

CKvWnd::~CKvWnd() = default;

const char16_t* CKvWnd::GetWindowClassName() { return u"CKvWnd"; }

LRESULT CKvWnd::KvDefWndProc(UINT, WPARAM, LPARAM) { return 0; }

int CKvWnd::OnSettingChange(UINT) { return 0; }

BOOL CKvWnd::KvRegisterClass() { return TRUE; }

BOOL CKvWnd::Create(int x, int y, int width, int height, HWND parent, UINT id, DWORD style,
                    DWORD) {
    SetID(id);
    SetPos(x, y, width, height, 0);
    KvRegisterClass();
    PreSubClassWindow();
    // DoModal returns 0 at once while created_ is false. The window is shown here only on success
    // and with WS_VISIBLE.
    created_ = OnInitDialog() != 0;
    if (created_ && (style & WS_VISIBLE)) Show(true, true);
    return created_ ? TRUE : FALSE;
}

BOOL CKvWnd::Create(const RECT& rect, HWND parent, UINT id, DWORD style, DWORD exStyle) {
    // Turns edges into origin and size: {10, 20, 110, 220} becomes x 10, y 20, width 100, height
    // 200.
    return Create(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, id,
                  style, exStyle);
}

BOOL CKvWnd::CreateModalDialog(const RECT& rect, HWND parent) {
    return Create(rect, parent, 0, WS_POPUP, 0);
}

BOOL CKvWnd::CreateChildWindow(const RECT& rect, HWND parent, UINT id) {
    return Create(rect, parent, id, 0, 0);
}

int CKvWnd::DoModal(int) {
    if (!created_) return 0;
    // Cleared so that a done flag left by an earlier run does not make KvRunModalLoop return at
    // once.
    modal_.done = false;
    modal_.result = 0;
    // An EndModal that came before DoModal is used up here, once: the window is never shown and
    // its stored result is returned.
    if (pendingEnd_) {
        pendingEnd_ = false;
        return pendingResult_;
    }
    const bool wasOpen = IsOpen();
    if (wasOpen) CloseWindow();  // reopen on top of every other window
    // The keyboard belongs to the dialog now: an edit field below gives it up.
    KvDropEditFocus();
    SetModal(true);
    SetVisible(true);
    OpenWindow();
    // True only while the nested loop runs, so EndModal goes to KvEndModal only then.
    inModal_ = true;
    // Logs the window and may post a scripted answer on modal_. WindowClosed later records the
    // result in the same log entry.
    KvDialogScript::WindowShown(this, &modal_);
    const int result = KvRunModalLoop(&modal_);
    inModal_ = false;
    KvDialogScript::WindowClosed(this, result);
    SetModal(false);
    CloseWindow();
    // A window that was open before the dialog is opened again after it.
    if (wasOpen) OpenWindow();
    return result;
}

void CKvWnd::EndModal(int result) {
    if (inModal_) {
        KvEndModal(&modal_, result);
    } else {
        // Outside the loop the result waits for the next DoModal.
        pendingEnd_ = true;
        pendingResult_ = result;
    }
}

void CKvWnd::OnPaint(HDC) {}

void CKvWnd::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    OnPaint(hdc);
}

void CKvWnd::PreSubClassWindow() {}

LRESULT CKvWnd::OnControlCommand(WPARAM, LPARAM) { return 0; }

int CKvWnd::OnInitDialog() { return 1; }

LRESULT CKvWnd::OnCommand(WPARAM, LPARAM) { return 0; }

int CKvWnd::OnShellHomeKey() { return 0; }

cairo_surface_t* CKvWnd::GetWindowBitmap() {
    return GetWindowBitmap(RECT{0, 0, GetWidth(), GetHeight()});
}

cairo_surface_t* CKvWnd::GetWindowBitmap(const RECT& part) {
    KvMessageLoop* loop = KvMessageLoop::Current();
    const int w = part.right - part.left, h = part.bottom - part.top;
    if (!loop || w <= 0 || h <= 0) return nullptr;
    // Pending drawing is painted first so the copy is current.
    loop->PaintNow();
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    const RECT screen = GetScreenRect();
    // The screen is offset by the window's screen position plus the part's origin, so the part's
    // top-left lands at (0, 0). Example: a window at (100, 50) and a part at (10, 20) give an
    // offset of (-110, -70).
    cairo_set_source_surface(cr, loop->Screen(), -(screen.left + part.left), -(screen.top + part.top));
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

BOOL CKvWnd::SetWindowTextW(const char16_t* text) {
    title_ = text ? text : u"";
    return TRUE;
}

void CKvWnd::Show(bool show, bool) {
    if (show) {
        SetVisible(true);
        OpenWindow();
    } else {
        CloseWindow();
    }
}

void CKvWnd::Invalidate(const RECT* rect, BOOL) { InvalidateRect(rect); }

BOOL CKvWnd::AddUiWin(UiWin* control) { return AddChild(control) ? TRUE : FALSE; }

CKvWndEx::CKvWndEx() = default;
CKvWndEx::~CKvWndEx() = default;
const char16_t* CKvWndEx::GetWindowClassName() { return u"CKvWndEx"; }
