/*
 * Scripts the program's dialogs. Answers queued by the Answer calls are matched, front first,
 * against each modal window as DoModal reports it through WindowShown. The matching action is
 * posted to run on the nested loop's first turn. Every shown window is logged, with the text from
 * NoteMessageBox when one was noted, and WindowClosed fills in the result of the innermost open
 * entry. Menu answers are separate: a repeating timer taps the queued item on a popup menu at the
 * top of the window stack. All state is one function-local static, and Reset clears it.
 */
#include "platform/kv/controls/KvDialogScript.h"

#include <deque>
#include <memory>

#include "platform/kv/KvPopupMenu.h"
#include "platform/kv/controls/KvTimerSink.h"

#include "platform/kv/controls/CKvWnd.h"
#include "platform/kv/controls/KvMessageBoxV2.h"
#include "platform/kv/controls/KvSetDaily.h"

namespace {

// An empty className matches any window.
struct Answer {
    std::u16string className;
    KvDialogScript::Action act;
};

struct State {
    std::deque<Answer> answers;
    std::vector<KvDialogRecord> log;
    std::vector<size_t> open;  // log entries of the windows now open, innermost last
    std::deque<int> menuAnswers;
    std::unique_ptr<KvTimerSink> menuWatch;
    bool strict = false;
    bool haveNote = false;
    std::u16string noteText;
    int noteButtons = -1;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void KvDialogScript::Reset() {
    State& s = S();
    if (s.menuWatch) ::KillTimer(s.menuWatch.get(), 1);
    // The timer is stopped before the assignment destroys its sink.
    s = State{};
}
void KvDialogScript::SetStrict(bool strict) { S().strict = strict; }

void KvDialogScript::AnswerMessageBox(int result) {
    S().answers.push_back({u"KvMessageBoxV2", [result](CKvWnd* w) {
                               // A message box is answered by tapping the button for `result`; any
                               // other window with that class name just ends with `result`.
                               if (auto* box = dynamic_cast<KvMessageBoxWnd*>(w)) box->TapResult(result);
                               else w->EndModal(result);
                           }});
}

namespace {

// Queues an answer for the next picker: `turn` sets its wheels, then it ends with `result`.
void QueuePickerAnswer(int result, std::function<void(KvSetDaily*)> turn) {
    S().answers.push_back({u"KvSetDaily", [result, turn = std::move(turn)](CKvWnd* w) {
                               if (auto* p = dynamic_cast<KvSetDaily*>(w)) {
                                   turn(p);
                                   p->Answer(result);
                               } else {
                                   w->EndModal(result);
                               }
                           }});
}

}  // namespace

void KvDialogScript::AnswerPicker(int result, int year, int month, int day) {
    QueuePickerAnswer(result, [=](KvSetDaily* p) { p->TurnTo(year, month, day); });
}

void KvDialogScript::AnswerPickerIndex(int result, int index) {
    QueuePickerAnswer(result, [=](KvSetDaily* p) { p->TurnToIndex(index); });
}

void KvDialogScript::AnswerWindow(const char16_t* className, Action act) {
    // A null className becomes empty and so matches any window.
    S().answers.push_back({className ? className : u"", std::move(act)});
}

namespace {

constexpr unsigned kMenuWatchMs = 10;

// Taps the queued item on a menu at the top of the screen, if there is one.
void WatchMenus(UINT) {
    State& s = S();
    KvMessageLoop* loop = KvMessageLoop::Current();
    // With no loop or no menu answer left, the watcher stops its own timer.
    if (!loop || s.menuAnswers.empty()) {
        if (s.menuWatch) ::KillTimer(s.menuWatch.get(), 1);
        return;
    }
    // No window, or a top window that is not a menu, leaves the answer queued for the next tick.
    if (loop->Windows().empty()) return;
    auto* menu = dynamic_cast<KvPopupMenuWindow*>(loop->Windows().back());
    if (!menu) return;
    const int index = s.menuAnswers.front();
    s.menuAnswers.pop_front();
    if (s.menuAnswers.empty()) ::KillTimer(s.menuWatch.get(), 1);
    // A negative index taps the menu's user button instead of an item.
    const RECT r = index < 0 ? menu->UserButtonRect() : menu->ItemRect(index);
    if (IsRectEmpty(&r)) {
        // Not on screen: tap beside the card, which dismisses the menu (0).
        loop->TouchDown(2, 2);
        loop->TouchUp(2, 2);
        return;
    }
    // The tap goes to the centre: a rectangle {0, 100, 200, 140} is tapped at (100, 120).
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    loop->TouchDown(x, y);
    loop->TouchUp(x, y);
}

}  // namespace

void KvDialogScript::AnswerMenuItem(int index) {
    State& s = S();
    s.menuAnswers.push_back(index);
    // One sink serves every menu answer; each call sets timer 1 to poll every 10 ms.
    if (!s.menuWatch) s.menuWatch = std::make_unique<KvTimerSink>(&WatchMenus);
    ::SetTimer(s.menuWatch.get(), 1, kMenuWatchMs, nullptr);
}

// Counts both window answers and menu answers still queued.
size_t KvDialogScript::Pending() { return S().answers.size() + S().menuAnswers.size(); }
const std::vector<KvDialogRecord>& KvDialogScript::Log() { return S().log; }

void KvDialogScript::NoteMessageBox(const char16_t* text, int buttons) {
    S().haveNote = true;
    S().noteText = text ? text : u"";
    S().noteButtons = buttons;
}

void KvDialogScript::WindowShown(CKvWnd* window, KvModalState* state) {
    State& s = S();
    KvDialogRecord rec;
    rec.className = window->GetWindowClassName();
    // A noted text is used by the next shown window, whatever its class, and then dropped.
    if (s.haveNote) {
        rec.text = s.noteText;
        rec.buttons = s.noteButtons;
        s.haveNote = false;
    } else {
        rec.text = window->GetWindowTextW();
    }
    s.log.push_back(rec);
    // The entry's index is kept so that nested dialogs each get their own result when they close,
    // innermost first.
    s.open.push_back(s.log.size() - 1);

    KvMessageLoop* loop = KvMessageLoop::Current();
    if (!loop) return;
    // Only the front answer is tried. If its class differs, it stays queued for a later window,
    // and this window gets no answer.
    if (!s.answers.empty() &&
        (s.answers.front().className.empty() || s.answers.front().className == rec.className)) {
        Action act = std::move(s.answers.front().act);
        s.answers.pop_front();
        // Answer on the nested loop's first turn, after the dialog was painted.
        loop->Post([loop, window, state, act = std::move(act)] {
            // Nothing is done when the dialog already ended before this turn or the action is
            // empty.
            if (state->done || !act) return;
            loop->PaintNow();
            act(window);
        });
    } else if (s.strict) {
        // In strict mode, a window with no matching answer ends with 0 on the loop's first turn.
        loop->Post([state] { KvEndModal(state, 0); });
    }
}

void KvDialogScript::WindowClosed(CKvWnd*, int result) {
    State& s = S();
    if (s.open.empty()) return;
    // The innermost open entry belongs to the window closing now, because nested loops end in
    // reverse order.
    s.log[s.open.back()].result = result;
    s.open.pop_back();
}
