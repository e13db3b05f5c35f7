// The message loop: one thread, one screen, one backend.
//
//   Run / RunModal / RunFor
//     loop: deliver input (touch gestures, see KvGestures.h) -> fire due
//           timers -> run posted tasks -> paint the invalid area and present
//           it -> sleep in the backend until the next timer or input
//
// Sleeping happens only in KvBackend::Wait with the next timer as its
// deadline, so an idle program costs nothing between its timers. Nested
// loops (modal windows, menus, message boxes) are RunModal calls that end
// when KvEndModal is given their state, or when a quit was requested.
//
// Tests build a loop over the headless backend with a virtual clock, inject
// touches, advance time with RunFor, and read the screen image or the tree
// dump.
#pragma once
#include <cairo.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/kv/KvBackend.h"
#include "platform/kv/KvDC.h"
#include "platform/kv/KvGestures.h"
#include "platform/kv/KvWindow.h"
#include "platform/os/Timers.h"

// The state of one nested loop.
struct KvModalState {
    bool done = false;
    int result = 0;
};
void KvEndModal(KvModalState* state, int result);

class KvMessageLoop {
public:
    static constexpr int kDefaultWidth = 480;
    static constexpr int kDefaultHeight = 720;
    using Gestures = KvTouchGestures<UiWin*>;
    static constexpr uint32_t kLongPressMs = Gestures::kLongPressMs;

    // Becomes the current loop until it is destroyed; the loop that was
    // current before is current again afterwards. Takes the backend.
    KvMessageLoop(std::unique_ptr<KvBackend> backend, int width = kDefaultWidth, int height = kDefaultHeight);
    ~KvMessageLoop();
    KvMessageLoop(const KvMessageLoop&) = delete;
    KvMessageLoop& operator=(const KvMessageLoop&) = delete;

    static KvMessageLoop* Current();

    // Runs until PostQuitMessage (or the backend closes); returns the code.
    int Run();
    // A nested loop until KvEndModal(state) or a quit; returns state->result
    // (0 when ended by a quit).
    int RunModal(KvModalState* state);
    // Runs until the clock has advanced by `ms` (or a quit). With a virtual
    // clock this takes no real time.
    void RunFor(uint32_t ms);
    // Delivers what is due now without sleeping (input already received,
    // due timers, posted tasks, painting).
    void Pump();

    void Quit(int code);
    bool QuitRequested() const { return quit_; }
    // Asked when a person closes the window: false keeps the program
    // running. A second close while the guard runs (it may ask a question
    // in a nested loop) ends that innermost nested loop with 0 instead.
    // The end of a headless run is never guarded.
    void SetCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }
    int ExitCode() const { return exitCode_; }
    // Clears a quit request (tests that run several scenarios on one loop).
    void ResetQuit() { quit_ = false; }

    // A task run on the loop's thread at its next turn.
    void Post(std::function<void()> task);

    // Timers by (top-level window, identifier).
    void SetTimer(HWND hwnd, UINT id, UINT periodMs);
    bool KillTimer(HWND hwnd, UINT id);
    bool HasTimer(HWND hwnd, UINT id) const { return timers_.Has(hwnd, id); }
    size_t TimerCount() const { return timers_.Count(); }

    // Input as the backend delivers it (tests inject through these too).
    void InjectInput(const KvInputEvent& ev);
    void TouchDown(int x, int y) { InjectInput({KvInputEvent::PointerDown, x, y}); }
    void TouchMove(int x, int y) { InjectInput({KvInputEvent::PointerMove, x, y}); }
    void TouchUp(int x, int y) { InjectInput({KvInputEvent::PointerUp, x, y}); }

    // Screen.
    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_surface_t* Screen() const { return screen_; }
    void AddDamage(const RECT& screenRect);
    // Paints the invalid area now and presents it.
    void PaintNow();
    // Repaints the whole screen into the screen image.
    void PaintAll();
    bool SaveSnapshot(const std::string& pngPath);
    // Paints every frame into `log` as well (null: stop recording).
    void SetDrawRecorder(std::vector<KvDrawRecord>* log) { recorder_ = log; }
    // Number of frames painted so far.
    uint64_t FrameCount() const { return frames_; }

    // The window tree: one line per window, indented two spaces per level:
    //   Class<TAB>id=N<TAB>rect=x,y,w,h<TAB>visible=0|1[<TAB>text=...]
    // rect is the window's position relative to its parent.
    std::string DumpTree() const;

    KvBackend& Backend() { return *backend_; }
    uint64_t Now() const;

    // Top-level windows, bottom first.
    const std::vector<KvWindow*>& Windows() const { return windows_; }

    // Called by the framework's windows.
    void OpenWindow(KvWindow* w);
    void CloseWindow(KvWindow* w);
    void WindowDestroyed(UiWin* w);
    void SetFocus(UiWin* w);
    UiWin* Focus() const { return focus_; }

private:
    bool Turn(uint64_t deadline, const KvModalState* modal);
    void OnClose(const KvInputEvent& ev);
    void DeliverInput(const KvInputEvent& ev);
    void DispatchTimer(const void* window, UINT id);
    UiWin* HitTest(int x, int y) const;
    void PaintTree(UiWin* w, int ox, int oy, const RECT& damage, KvDC& dc);
    void LocalPoint(UiWin* w, int sx, int sy, int* x, int* y) const;

    std::unique_ptr<KvBackend> backend_;
    int width_, height_;
    cairo_surface_t* screen_;
    RECT damage_{0, 0, 0, 0};
    os::TimerTable timers_;
    std::vector<KvWindow*> windows_;
    std::deque<std::function<void()>> tasks_;
    std::vector<KvInputEvent> input_;
    std::vector<KvDrawRecord>* recorder_ = nullptr;
    uint64_t frames_ = 0;
    bool quit_ = false;
    int exitCode_ = 0;
    int depth_ = 0;
    std::vector<KvModalState*> modals_;  // nested loops, innermost last
    std::function<bool()> closeGuard_;
    bool guarding_ = false;
    UiWin* focus_ = nullptr;
    KvMessageLoop* previous_;
    Gestures gestures_;
};
