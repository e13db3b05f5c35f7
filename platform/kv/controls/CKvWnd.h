// CKvWnd and CKvWndEx: the framework's full-screen windows and dialogs.
//
// A CKvWnd is a top-level window (a KvWindow). Create() places it and calls
// OnInitDialog(), where a window builds its controls and adds them with
// AddUiWin(); the window is not on screen until Show(true, ...) or DoModal().
// DoModal() shows it above every other window, runs a nested message loop
// and returns what EndModal() was given. Its controls report taps through
// OnControlCommand(MAKEWPARAM(id, KVCC_TAP), index) and list notifications
// through KvDefWndProc(KVM_LIST_NOTIFY, id, MAKELPARAM(row, code)).
//
// Ownership: a window does not own its controls (they are usually members);
// dialog windows are stack objects of their caller.
#pragma once
#include <string>

#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/KvTheme.h"
#include "platform/kv/KvWindow.h"
#include "platform/kv/controls/KvControlTypes.h"

class CKvWnd : public KvWindow {
public:
    CKvWnd();
    ~CKvWnd() override;

    // The window class name ("CKvWnd"); windows name themselves.
    virtual const char16_t* GetWindowClassName();

    // Messages the window does not handle itself end here; returns 0.
    virtual LRESULT KvDefWndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    virtual int OnSettingChange(UINT flags);
    virtual BOOL KvRegisterClass();
    // Places the window over (x, y, width, height) of the screen and calls
    // OnInitDialog(); FALSE when that returns 0 (the window stays unusable).
    // `parent`, `id`, `style` and `exStyle` are kept for the caller.
    virtual BOOL Create(int x, int y, int width, int height, HWND parent, UINT id, DWORD style,
                        DWORD exStyle = 0);
    BOOL Create(const RECT& rect, HWND parent, UINT id, DWORD style, DWORD exStyle = 0);
    virtual BOOL CreateModalDialog(const RECT& rect, HWND parent);
    virtual BOOL CreateChildWindow(const RECT& rect, HWND parent, UINT id);
    // Shows the window modally and runs a nested loop until EndModal();
    // returns its result. 0 when the window was never created, or when the
    // program is closed meanwhile. `flags` is accepted and unused.
    virtual int DoModal(int flags = 1);
    virtual void OnPaint(HDC hdc);
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
    virtual void PreSubClassWindow();
    // A control reported a tap: id in LOWORD(wParam), button index in lParam.
    virtual LRESULT OnControlCommand(WPARAM wParam, LPARAM lParam);
    // Builds the window's controls; 1 on success, 0 stops Create.
    virtual int OnInitDialog();
    virtual LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    virtual int OnShellHomeKey();
    // A copy of the window's current image (ARGB32), owned by the caller.
    virtual cairo_surface_t* GetWindowBitmap();
    virtual cairo_surface_t* GetWindowBitmap(const RECT& part);

    // Ends the modal loop of DoModal with `result` (also before it started:
    // DoModal then returns at once).
    void EndModal(int result);
    bool IsInModal() const { return inModal_; }

    BOOL SetWindowTextW(const char16_t* text);
    const char16_t* GetWindowTextW() const { return title_.c_str(); }

    // Shows or hides the window; `activate` is accepted and unused.
    void Show(bool show, bool activate = true);
    using UiWin::Invalidate;
    // Repaints `rect` (window coordinates; null: the whole window) soon.
    void Invalidate(const RECT* rect, BOOL erase = FALSE);
    // Adds a control on top of the window's others.
    BOOL AddUiWin(UiWin* control);

    // Show and hide animations: accepted and unused; windows appear at once.
    void SetAnimateType_Show(int type) {}
    void SetAnimateType_Hide(int type) {}

    const char16_t* GetDumpText() const override { return title_.c_str(); }

private:
    std::u16string title_;
    bool created_ = false;
    bool inModal_ = false;
    bool pendingEnd_ = false;
    int pendingResult_ = 0;
    KvModalState modal_;
};

// The framework's extended window: the same window with the extended
// framework's defaults. Programs derive their windows from it.
class CKvWndEx : public CKvWnd {
public:
    CKvWndEx();
    ~CKvWndEx() override;
    const char16_t* GetWindowClassName() override;
};

// Runs a nested loop for `state` on the current loop. A quit requested
// before the loop started (PostQuitMessage during start-up) does not cancel
// it: the dialog shows, and the quit is requested again afterwards; a quit
// or close during the dialog ends it with 0. Without a loop, returns 0.
int KvRunModalLoop(KvModalState* state);

// Records whether the user closed the program's window (as opposed to the
// program asking to quit): set by the application's backend, read by
// KvRunModalLoop.
void KvSetCloseRequested(bool closed);

// A close asked from inside the program (a close button on screen): goes the
// same way as the window manager's close, at the current loop's next turn,
// so the loop's close guard decides whether the program ends.
void KvRequestClose();
