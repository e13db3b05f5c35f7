// Answering modal dialogs from a script: the seam tests (and scripted demos)
// use to get through message boxes, date pickers and modal windows without
// a person.
//
// Answers wait in one queue, in the order the dialogs will open. When a
// modal window opens (CKvWnd::DoModal, so also KvMessageBoxV2 and
// KvSetDaily), the front answer is taken if its class name matches the
// window's GetWindowClassName() (an empty name matches any window). It runs
// inside the dialog's own nested loop, on the loop's next turn, after the
// dialog has been painted once, and acts through the dialog's normal paths
// (the box's button, the picker's wheels and confirm button, or whatever the
// answer's function does), so the same code runs as for a person's taps.
// A window that finds no matching answer runs normally (with Strict on, it
// ends at once with 0 instead, so a test never waits for a person).
//
// Menus of KvTrackPopupMenu are not CKvWnd windows: while a menu answer
// is queued, a 10 ms timer watches for a menu on top of the screen and taps
// the item (through the touch path). Only then does the timer run, so an
// idle program stays idle.
//
// Every modal window that opens is logged with its class name and text.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct KvModalState;
class CKvWnd;

struct KvDialogRecord {
    std::u16string className;  // GetWindowClassName()
    std::u16string text;       // message text of a box; title of other windows
    int buttons = -1;          // button set of a message box, -1 otherwise
    int result = 0;            // what the dialog returned (filled when it closed)
};

class KvDialogScript {
public:
    using Action = std::function<void(CKvWnd* dialog)>;

    // Forgets queued answers and the log; Strict off.
    static void Reset();
    static void SetStrict(bool strict);

    // The next message box is answered with `result` (1 = the yes or
    // acknowledging button, 2 = the no button) by tapping that button.
    static void AnswerMessageBox(int result);
    // The next date picker: its wheels turn to year, month and day (each
    // clamped as the wheels clamp), then it ends with `result` (1 = confirm).
    static void AnswerPicker(int result, int year, int month, int day);
    // The next one-column picker: its wheel turns to `index`, then `result`.
    static void AnswerPickerIndex(int result, int index);
    // The next popup menu (KvTrackPopupMenu) is answered by tapping its item
    // `index` (in the order appended; -1: the user button, which gives 0).
    // Menus keep their own queue.
    static void AnswerMenuItem(int index);
    // The next window of `className` (empty: any) runs `act` inside its
    // modal loop; `act` ends it (EndModal) or drives it further.
    static void AnswerWindow(const char16_t* className, Action act);

    // Answers not yet used (dialogs and menus).
    static size_t Pending();
    static const std::vector<KvDialogRecord>& Log();

    // Called by the framework when a modal window has opened / closed.
    static void WindowShown(CKvWnd* window, KvModalState* state);
    static void WindowClosed(CKvWnd* window, int result);
    // Message boxes describe themselves before opening.
    static void NoteMessageBox(const char16_t* text, int buttons);
};
