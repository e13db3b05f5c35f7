/*
 * Runs one UI thread over one backend. It owns a cairo screen image, a timer table, the list of
 * top-level windows, an input queue and a task queue. Turn drains what is due through Pump, then
 * sleeps in the backend until the next timer or the caller's deadline. Run, RunModal and RunFor
 * differ only in when they stop. Input is hit-tested into the window tree and passed through the
 * gesture tracker. Painting collects one damage rectangle and repaints windows bottom-first,
 * clipped to it. The current loop is a global that nested loops chain through previous_.
 */
#include "platform/kv/KvMessageLoop.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "platform/kv/base/KvText.h"
#include "platform/os/Clock.h"

namespace {

// The loop returned by Current(); each constructor replaces it and its destructor restores the one
// it replaced.
KvMessageLoop* gCurrent = nullptr;

// Identifier of the loop's own long-press timer (keyed by the loop itself).
constexpr UINT kLongPressTimer = 1;

// Demangles the dynamic type name, falling back to the mangled name when demangling fails.
std::string ClassName(const UiWin* w) {
    const char* mangled = typeid(*w).name();
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : mangled;
    std::free(d);
    // Classes of an unnamed namespace read as their plain name.
    for (const std::string anon = "(anonymous namespace)::"; name.find(anon) != std::string::npos;)
        name.erase(name.find(anon), anon.size());
    return name;
}

// Escapes newline, tab and backslash so each window stays on one dump line and a tab always
// separates fields.
std::string EscapeDump(const std::u16string& text) {
    std::string out;
    for (char c : kv::text::ToUtf8(text)) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

void DumpWin(const UiWin* w, int depth, std::string* out) {
    // Each depth level indents two spaces; the rect uses the position relative to the parent.
    out->append(static_cast<size_t>(depth) * 2, ' ');
    *out += ClassName(w);
    *out += "\tid=" + std::to_string(w->GetID());
    *out += "\trect=" + std::to_string(w->GetPosX()) + "," + std::to_string(w->GetPosY()) + "," +
            std::to_string(w->GetWidth()) + "," + std::to_string(w->GetHeight());
    *out += std::string("\tvisible=") + (w->IsVisible() ? "1" : "0");
    if (const char16_t* t = w->GetDumpText()) *out += "\ttext=" + EscapeDump(t);
    *out += '\n';
    for (const UiWin* c : w->GetChildren()) DumpWin(c, depth + 1, out);
}

}  // namespace

// Only marks the state. The nested loop notices it after its next Pump, when Turn checks done.
void KvEndModal(KvModalState* state, int result) {
    if (!state) return;
    state->done = true;
    state->result = result;
}

KvMessageLoop::KvMessageLoop(std::unique_ptr<KvBackend> backend, int width, int height)
    : backend_(std::move(backend)), width_(width), height_(height), previous_(gCurrent) {
    screen_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    gCurrent = this;
    // The whole screen starts damaged, so the first Pump paints everything.
    damage_ = RECT{0, 0, width_, height_};
    // GetLocalTime and GetTickCount follow the loop's clock.
    os::SetClock(&backend_->Clock());
}

// Windows still open here outlive the loop; they are not touched (they may
// already be gone) and close themselves without a loop.
KvMessageLoop::~KvMessageLoop() {
    // Only the list is dropped; no window is notified.
    windows_.clear();
    cairo_surface_destroy(screen_);
    if (gCurrent == this) {
        // Loops nest like scopes: the one made before this one is current again.
        gCurrent = previous_;
        os::SetClock(previous_ ? &previous_->backend_->Clock() : nullptr);
    }
}

KvMessageLoop* KvMessageLoop::Current() { return gCurrent; }

uint64_t KvMessageLoop::Now() const { return backend_->Clock().TickMs(); }

void KvMessageLoop::Quit(int code) {
    // The first quit wins. Quit(3) followed by Quit(0) still exits with 3.
    if (quit_) return;
    quit_ = true;
    exitCode_ = code;
}

void KvMessageLoop::Post(std::function<void()> task) { tasks_.push_back(std::move(task)); }

void KvMessageLoop::SetTimer(HWND hwnd, UINT id, UINT periodMs) { timers_.Set(hwnd, id, periodMs, Now()); }

bool KvMessageLoop::KillTimer(HWND hwnd, UINT id) { return timers_.Kill(hwnd, id); }

void KvMessageLoop::InjectInput(const KvInputEvent& ev) { input_.push_back(ev); }

// Each pass handles one item, preferring input, then one due timer, then one task, and restarts
// from input. Input queued by a timer or task is therefore delivered before later tasks. Painting
// happens once, after the queues are empty or a quit stops draining.
void KvMessageLoop::Pump() {
    while (!quit_) {
        if (!input_.empty()) {
            KvInputEvent ev = std::move(input_.front());
            input_.erase(input_.begin());
            DeliverInput(ev);
            continue;
        }
        const void* window;
        UINT id;
        if (timers_.PopDue(Now(), &window, &id)) {
            DispatchTimer(window, id);
            continue;
        }
        if (!tasks_.empty()) {
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            task();
            continue;
        }
        break;
    }
    if (!IsRectEmpty(&damage_)) PaintNow();
}

// Returns false to end the caller's loop: on a quit, when the modal state is done, or when the
// deadline has passed. It returns true without sleeping when work is already pending or a timer is
// already due. Otherwise it waits until the earlier of the deadline and the next timer; for
// example, until=1000, now=400 and a timer due at 650 give Wait(650). The backend may append input
// to input_ while it waits.
bool KvMessageLoop::Turn(uint64_t until, const KvModalState* modal) {
    Pump();
    if (quit_ || (modal && modal->done)) return false;
    uint64_t now = Now();
    if (now >= until) return false;
    if (!input_.empty() || !tasks_.empty()) return true;
    uint64_t next = until;
    uint64_t due;
    if (timers_.NextDue(&due)) next = std::min(next, due);
    if (next <= now) return true;
    backend_->Wait(next, &input_);
    return true;
}

int KvMessageLoop::Run() {
    ++depth_;
    // UINT64_MAX as the deadline means only a quit ends the top loop.
    while (Turn(UINT64_MAX, nullptr)) {
    }
    --depth_;
    return exitCode_;
}

int KvMessageLoop::RunModal(KvModalState* state) {
    // A null state runs nothing and returns 0.
    if (!state) return 0;
    ++depth_;
    // modals_ lets OnClose end the innermost nested loop.
    modals_.push_back(state);
    // done is checked before turning, so a state that has already ended returns at once without
    // pumping.
    while (!state->done && Turn(UINT64_MAX, state)) {
    }
    modals_.pop_back();
    --depth_;
    // A loop ended by a quit, not by KvEndModal, yields 0.
    return state->done ? state->result : 0;
}

void KvMessageLoop::RunFor(uint32_t ms) {
    uint64_t until = Now() + ms;
    ++depth_;
    while (Turn(until, nullptr)) {
    }
    --depth_;
}

void KvMessageLoop::DispatchTimer(const void* window, UINT id) {
    // Timers keyed by the loop itself are the long-press timer. It is killed before acting, so a
    // hold fires once.
    if (window == this) {
        if (id == kLongPressTimer) {
            timers_.Kill(this, kLongPressTimer);
            if (UiWin* w = gestures_.HoldTimeUp()) w->OnPressedHoldTimeup();
        }
        return;
    }
    // Timers are keyed by live top-level windows only (a destroyed window's
    // timers are dropped), so the cast is safe.
    KvWindow* hwnd = static_cast<KvWindow*>(const_cast<void*>(window));
    // The timer id doubles as a child ID: a child with that ID gets OnTimer, and otherwise the
    // top-level window does.
    UiWin* target = hwnd->FindChildByID(id);
    (target ? target : hwnd)->OnTimer(id);
}

// Searches the top-level windows from topmost down, then descends to the topmost visible child
// under the point. The path from that child up to its root is handed to KvTouchTaker with each
// window's grab test, and KvTouchTaker's choice receives the touch.
UiWin* KvMessageLoop::HitTest(int x, int y) const {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        KvWindow* top = *it;
        if (top->IsVisible()) {
            RECT r = top->GetScreenRect();
            if (PtInRect(&r, POINT{x, y})) {
                UiWin* w = top;
                // Descend into the topmost child under the point.
                for (bool found = true; found;) {
                    found = false;
                    RECT wr = w->GetScreenRect();
                    const auto& kids = w->GetChildren();
                    for (auto c = kids.rbegin(); c != kids.rend(); ++c) {
                        if (!(*c)->IsVisible()) continue;
                        // The child's screen rect is built from the parent's screen origin plus
                        // the child's own position.
                        RECT cr{wr.left + (*c)->GetPosX(), wr.top + (*c)->GetPosY(), 0, 0};
                        cr.right = cr.left + (*c)->GetWidth();
                        cr.bottom = cr.top + (*c)->GetHeight();
                        if (PtInRect(&cr, POINT{x, y})) {
                            w = *c;
                            found = true;
                            break;
                        }
                    }
                }
                std::vector<UiWin*> path;
                for (UiWin* a = w; a; a = a->GetParent()) path.push_back(a);
                return KvTouchTaker(path, [](UiWin* a) { return a->IsGrabMouseEventOfChildren(); });
            }
        }
        // A modal window, visible or not, ends the search, so touches never reach windows below
        // it.
        if (top->IsModal()) return nullptr;  // nothing below a modal window is touchable
    }
    return nullptr;
}

// Converts screen coordinates to window-local ones. With a window at 48,282, a touch at 100,300
// becomes 52,18.
void KvMessageLoop::LocalPoint(UiWin* w, int sx, int sy, int* x, int* y) const {
    RECT r = w->GetScreenRect();
    *x = sx - r.left;
    *y = sy - r.top;
}

void KvMessageLoop::DeliverInput(const KvInputEvent& ev) {
    const uint64_t now = Now();
    int lx, ly;
    switch (ev.kind) {
        case KvInputEvent::PointerDown: {
            // One touch at a time: a down while one is held means its up was
            // lost on the way (the window lost the pointer); end it first.
            if (gestures_.IsDown())
                DeliverInput(KvInputEvent{KvInputEvent::PointerUp, gestures_.LastX(), gestures_.LastY()});
            UiWin* target = HitTest(ev.x, ev.y);
            // A touch on nothing or on a disabled window is dropped, and no gesture starts.
            if (!target || !target->IsEnabled()) return;
            UiWin* holdTarget = nullptr;
            // The nearest window, starting with the target itself, that supports press-and-hold
            // receives the hold.
            for (UiWin* a = target; a && !holdTarget; a = a->GetParent())
                if (a->IsPressedHoldSupported()) holdTarget = a;
            const Gestures::DownResult down = gestures_.TouchDown(target, holdTarget, ev.x, ev.y, now);
            // The long-press timer is keyed by the loop, not by a window, so DispatchTimer handles
            // it.
            if (down.armHold) timers_.Set(this, kLongPressTimer, kLongPressMs, now);
            LocalPoint(target, ev.x, ev.y, &lx, &ly);
            if (down.doubleTap)
                target->OnLButtonDblClk(MK_LBUTTON, lx, ly);
            else
                target->OnLButtonDown(MK_LBUTTON, lx, ly);
            return;
        }
        case KvInputEvent::PointerMove: {
            const Gestures::MoveResult move = gestures_.TouchMove(ev.x, ev.y);
            if (!move.delivered) return;  // hovering is not a touch
            if (move.cancelHold) timers_.Kill(this, kLongPressTimer);
            if (move.mayIntercept) {
                UiWin* touched = gestures_.Touched();
                KvWindow* top = touched->GetTopWindow();
                bool scrollable = true;
                for (UiWin* a = touched; a; a = a->GetParent()) scrollable &= a->IsScrollableParentEnabled();
                // Interception needs every window from the touched one up to the root to allow
                // scrolling. If the top window takes the touch, the hold is cancelled, the old
                // target gets OnTouchCancel, and the top window gets a down at the gesture's start
                // point so its drag begins where the finger began.
                if (top && top != touched && scrollable && top->InterceptTouch(touched, move.dx, move.dy)) {
                    timers_.Kill(this, kLongPressTimer);
                    gestures_.Intercept(top)->OnTouchCancel();
                    LocalPoint(top, gestures_.StartX(), gestures_.StartY(), &lx, &ly);
                    top->OnLButtonDown(MK_LBUTTON, lx, ly);
                }
            }
            // Touched() is read again after the interception step, so moves follow the window that
            // now owns the touch.
            if (UiWin* target = gestures_.Touched()) {
                LocalPoint(target, ev.x, ev.y, &lx, &ly);
                target->OnMouseMove(MK_LBUTTON, lx, ly);
            }
            return;
        }
        case KvInputEvent::PointerUp: {
            // An up with no touch held is ignored.
            if (!gestures_.IsDown()) return;
            timers_.Kill(this, kLongPressTimer);
            if (UiWin* target = gestures_.TouchUp()) {
                LocalPoint(target, ev.x, ev.y, &lx, &ly);
                // Button flags are 0 because the button has been released.
                target->OnLButtonUp(0, lx, ly);
            }
            return;
        }
        case KvInputEvent::Key: {
            // The focused field first; what it leaves (Tab, Return, Escape)
            // goes to the topmost window, where dialogs confirm or cancel.
            if (focus_ && focus_->OnKeyDown(ev.key)) return;
            // A key the focused window does not take goes only to the topmost visible window.
            for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
                if (!(*it)->IsVisible()) continue;
                (*it)->OnKeyDown(ev.key);
                break;
            }
            return;
        }
        case KvInputEvent::Text:
            // Text arrives as UTF-8 and is converted to UTF-16 for the focused window.
            if (focus_) focus_->OnChar(kv::text::FromUtf8(ev.text).c_str());
            return;
        case KvInputEvent::Close:
            OnClose(ev);
            return;
        case KvInputEvent::Expose:
            // Expose shows the existing screen image again without repainting any window.
            backend_->Present(screen_, RECT{0, 0, width_, height_});
            return;
    }
}

void KvMessageLoop::OnClose(const KvInputEvent& ev) {
    // A headless run-over, or having no guard, quits at once with 0.
    if (ev.key == KvInputEvent::kRunOver || !closeGuard_) {
        Quit(0);
        return;
    }
    // guarding_ blocks reentry: a close that arrives while the guard waits in a nested loop ends
    // that innermost loop with 0 instead.
    if (guarding_) {
        // Closing the guard's own question: it ends, the program stays.
        if (!modals_.empty()) KvEndModal(modals_.back(), 0);
        return;
    }
    guarding_ = true;
    const bool close = closeGuard_();
    guarding_ = false;
    if (close) Quit(0);
}

void KvMessageLoop::AddDamage(const RECT& r) {
    // Clipped to the screen first, so off-screen parts never enlarge the single damage rectangle.
    RECT clipped = IntersectRects(r, RECT{0, 0, width_, height_});
    damage_ = UnionRects(damage_, clipped);
}

void KvMessageLoop::PaintTree(UiWin* w, int ox, int oy, const RECT& damage, KvDC& dc) {
    if (!w->IsVisible()) return;
    RECT rc{ox + w->GetPosX(), oy + w->GetPosY(), 0, 0};
    rc.right = rc.left + w->GetWidth();
    rc.bottom = rc.top + w->GetHeight();
    // Children are clipped to their parent's visible part, so a child outside its parent is never
    // painted.
    RECT inter = IntersectRects(rc, damage);
    if (IsRectEmpty(&inter)) return;
    dc.PushClip(inter);
    // Drawing state is reset before each window, so colours or a font chosen by one paint handler
    // do not carry into the next.
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(RGB(255, 255, 255));
    dc.SetBkMode(OPAQUE);
    dc.SelectFont(nullptr);
    w->PaintWin(&dc, &rc, &inter);
    // Children may be removed by a paint handler; iterate over a copy.
    std::vector<UiWin*> kids = w->GetChildren();
    for (UiWin* c : kids) PaintTree(c, rc.left, rc.top, inter, dc);
    dc.PopClip();
}

void KvMessageLoop::PaintNow() {
    RECT area = IntersectRects(damage_, RECT{0, 0, width_, height_});
    // damage_ is cleared before painting, so anything invalidated during paint handlers is kept
    // for the next Pump.
    damage_ = RECT{0, 0, 0, 0};
    if (IsRectEmpty(&area)) return;
    cairo_t* cr = cairo_create(screen_);
    {
        KvDC dc(cr);
        dc.SetRecorder(recorder_);
        cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
        cairo_clip(cr);
        // The damaged area is cleared to black, then windows are painted bottom-first over it.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        // A copy is iterated, so windows can open or close while painting.
        std::vector<KvWindow*> wins = windows_;
        for (KvWindow* w : wins) PaintTree(w, 0, 0, area, dc);
    }
    cairo_destroy(cr);
    // The surface is flushed before the backend presents it.
    cairo_surface_flush(screen_);
    ++frames_;
    backend_->Present(screen_, area);
}

void KvMessageLoop::PaintAll() {
    AddDamage(RECT{0, 0, width_, height_});
    PaintNow();
}

bool KvMessageLoop::SaveSnapshot(const std::string& pngPath) {
    // Pending damage is painted first, so the file matches the current tree. Returns true only
    // when cairo reports success.
    if (!IsRectEmpty(&damage_)) PaintNow();
    return cairo_surface_write_to_png(screen_, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::string KvMessageLoop::DumpTree() const {
    std::string out;
    for (const KvWindow* w : windows_) DumpWin(w, 0, &out);
    return out;
}

void KvMessageLoop::OpenWindow(KvWindow* w) {
    // A duplicate is ignored: reopening a window that is already open does not raise it.
    if (std::find(windows_.begin(), windows_.end(), w) == windows_.end()) windows_.push_back(w);
}

void KvMessageLoop::CloseWindow(KvWindow* w) {
    // The area is damaged before removal, so whatever lay under the window is repainted.
    AddDamage(w->GetScreenRect());
    windows_.erase(std::remove(windows_.begin(), windows_.end(), w), windows_.end());
    // A touch in progress inside the closed window ends there.
    for (UiWin* t = gestures_.Touched(); t; t = t->GetParent())
        if (t == w) gestures_.Cancel();
    if (focus_ && focus_->GetTopWindow() == w) SetFocus(nullptr);
}

// Drops every reference the loop keeps to a destroyed window (its timers, gesture state, focus and
// list entry) without adding damage.
void KvMessageLoop::WindowDestroyed(UiWin* w) {
    timers_.KillAll(w);
    gestures_.Forget(w);
    if (focus_ == w) focus_ = nullptr;
    windows_.erase(std::remove(windows_.begin(), windows_.end(), w), windows_.end());
}

void KvMessageLoop::SetFocus(UiWin* w) {
    if (w == focus_) return;
    UiWin* old = focus_;
    // focus_ changes before the handlers run, so both see the new focus. The old window is told
    // first.
    focus_ = w;
    if (old) old->OnFocus(false);
    if (w) w->OnFocus(true);
    // The backend turns on text input at the focused window's rect, or turns it off when focus is
    // cleared.
    backend_->SetTextInput(w != nullptr, w ? w->GetScreenRect() : RECT{0, 0, 0, 0});
}
