// Message boxes, the wheel picker, modal windows and their nesting, the
// dialog script, and the application run.
#include <gtest/gtest.h>

#include "platform/kv/KvPopupMenu.h"
#include "platform/kv/controls/KvMessageBoxV2.h"
#include "platform/kv/controls/KvSetDaily.h"
#include "platform/kv/controls/UiButton.h"
#include "platform/kv/controls/UiToolbar_Text.h"
#include "platform/kv/controls/app/CKvApp.h"
#include "tests/controls/ControlsTestUtil.h"

namespace {

// The centre of the box's button for `result`, read from the open box.
POINT BoxButton(KvMessageLoop* loop, int index) {
    // The box is taken to be the last entry of the loop's window list. A missing box fails the
    // check and gives (0,0) instead of a null dereference. The button is chosen by its position
    // among the box's children, and the tap point is the middle of its screen rectangle.
    auto* box = dynamic_cast<KvMessageBoxWnd*>(loop->Windows().back());
    EXPECT_NE(box, nullptr);
    if (!box) return POINT{0, 0};
    const UiWin* b = box->GetChildren().at(index);
    const RECT r = b->GetScreenRect();
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// tapIndex is a child position, not a result: in set 3, child 1 answers 1 and child 0 answers 2.
// An unknown set such as 7 behaves like set 1.
TEST(KvMessageBoxV2Test, ButtonSetsAndAnswersByTap) {
    const struct {
        const char* name;
        UINT set;
        int tapIndex;  // which button a person taps
        int expect;
    } kCases[] = {
        {"set 1 acknowledge", 1, 0, 1},
        {"set 3 yes", 3, 1, 1},
        {"set 3 no", 3, 0, 2},
        {"set 2 cancel", 2, 0, 2},
        {"unknown set acts as 1", 7, 0, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ControlsFixture f;
        // KvMessageBoxV2 blocks in its own loop until answered, so the tap is scheduled 300 ms of
        // virtual time ahead and runs inside that loop while the box is open. Each case builds a
        // fresh fixture, so the log starts empty.
        f.backend->ScheduleCall(f.Elapsed() + 300, [&] {
            const POINT p = BoxButton(f.loop.get(), c.tapIndex);
            f.loop->TouchDown(p.x, p.y);
            f.loop->TouchUp(p.x, p.y);
        });
        EXPECT_EQ(KvMessageBoxV2(&f.wnd, u"保存完毕，是否立即刷新农历桌面插件？", nullptr, c.set, 1), c.expect);
        ASSERT_EQ(KvDialogScript::Log().size(), 1u);
        EXPECT_EQ(KvDialogScript::Log()[0].className, u"KvMessageBoxV2");
        EXPECT_EQ(KvDialogScript::Log()[0].text, u"保存完毕，是否立即刷新农历桌面插件？");
        EXPECT_EQ(KvDialogScript::Log()[0].result, c.expect);
        // The box is gone and the window below gets touches again.
        EXPECT_EQ(f.loop->Windows().back(), &f.wnd);
    }
}

// Queued answers are used in queue order, one per box: the first box gets 1 and the second gets 2.
// The log keeps the button set passed to each call.
TEST(KvMessageBoxV2Test, ScriptedAnswersInOrderAndNoOwner) {
    ControlsFixture f;
    KvDialogScript::AnswerMessageBox(1);
    KvDialogScript::AnswerMessageBox(2);
    EXPECT_EQ(KvMessageBoxV2(nullptr, u"错误: 节日列表文件未找到。", nullptr, 1, 1), 1);
    EXPECT_EQ(KvMessageBoxV2(&f.wnd, u"保存完毕，是否立即刷新农历桌面插件？", nullptr, 3, 1), 2);
    EXPECT_EQ(KvDialogScript::Pending(), 0u);
    ASSERT_EQ(KvDialogScript::Log().size(), 2u);
    EXPECT_EQ(KvDialogScript::Log()[0].buttons, 1);
    EXPECT_EQ(KvDialogScript::Log()[1].buttons, 3);
}

TEST(KvMessageBoxV2Test, QuitRequestedBeforeStillShowsTheBoxThenQuits) {
    // Start-up of a program whose files are missing: it asks to quit, then
    // shows a second message; both appear, then the program ends with 0.
    ControlsFixture f;
    KvDialogScript::AnswerMessageBox(1);
    KvDialogScript::AnswerMessageBox(1);
    EXPECT_EQ(KvMessageBoxV2(nullptr, u"错误: 节日列表文件未找到。", nullptr, 1, 1), 1);
    // The quit request comes between the two boxes. The second box still consumes its queued
    // answer, and the request with code 0 is still pending afterwards.
    PostQuitMessage(0);
    EXPECT_EQ(KvMessageBoxV2(&f.wnd, u"错误: 农历桌面插件未安装。", nullptr, 1, 1), 1);
    EXPECT_TRUE(f.loop->QuitRequested());
    EXPECT_EQ(f.loop->ExitCode(), 0);
    EXPECT_EQ(KvDialogScript::Log().size(), 2u);
}

TEST(KvMessageBoxV2Test, ClosingTheProgramDuringTheBoxEndsIt) {
    ControlsFixture f;
    // The close arrives 500 ms into the box. No answer is queued, so without the close the box
    // would wait. It returns 0, and a box opened after the close also returns 0 without waiting.
    f.backend->ScheduleCall(f.Elapsed() + 500, [&] {
        KvSetCloseRequested(true);
        f.loop->InjectInput(KvInputEvent{KvInputEvent::Close});
    });
    EXPECT_EQ(KvMessageBoxV2(&f.wnd, u"保存完毕，是否立即刷新农历桌面插件？", nullptr, 3, 1), 0);
    EXPECT_TRUE(f.loop->QuitRequested());
    // A dialog opened after the close does not wait for a person.
    EXPECT_EQ(KvMessageBoxV2(&f.wnd, u"再见", nullptr, 1, 1), 0);
}

// ---- The wheel picker ----

struct PickerSetup {
    int mode;  // 0 dated, 1 month and day, 2 weekday, 3 day of month
    int year, month, day, index;
};

// Sets a picker up exactly as the edit window does.
void SetUpPicker(KvSetDaily& p, const PickerSetup& s) {
    // Modes 0 and 1 build three wheels, and each start index is the value minus the column's first
    // value, so a stored year 0 gives -1923. Dated mode gives every wheel 140 px. Mode 1 gives the
    // year wheel width 0 and 210 px to month and day. The day count comes from MaxDaysInMonth of
    // the start month and year.
    if (s.mode <= 1) {
        p.SetColumn(0, 1923, 177, s.year - 1923, s.mode == 0 ? 140 : 0, u"年");
        p.SetColumn(1, 1, 12, s.month - 1, s.mode == 0 ? 140 : 210, u"月");
        p.SetColumn(2, 1, MaxDaysInMonth(s.month, s.year), s.day - 1, s.mode == 0 ? 140 : 210, u"日");
        p.EnableDisplayYearData(true);
    } else {
        // The weekday and day-of-month modes use one 420 px wheel starting at the setup's index,
        // with the year data turned off.
        p.SetSingleColumn(s.mode == 2 ? 9 : 33, 1, s.index, 420, s.mode == 2 ? u"周" : u"号");
        p.EnableDisplayYearData(false);
    }
    p.SetEnableChangeItemData(true);
}

// A negative index queues a date answer through AnswerPicker, and any other value queues an index
// answer. In "dated, 31 Feb clamps", 2023 is not a leap year, so day 31 becomes 28. In
// "cancelled", the result 2 skips the value checks.
TEST(KvSetDailyTest, ResultsInEachModeThroughScriptedAnswers) {
    const struct {
        const char* name;
        PickerSetup setup;
        int answerResult, y, m, d, index;  // index < 0: a date answer
        int expectResult, expectY, expectM, expectD, expectIndex;
    } kCases[] = {
        {"dated", {0, 2026, 12, 13, 0}, 1, 1985, 3, 8, -1, 1, 1985, 3, 8, 0},
        {"dated, 31 Feb clamps", {0, 2026, 1, 31, 0}, 1, 2023, 2, 31, -1, 1, 2023, 2, 28, 0},
        {"month and day keeps the hidden year", {1, 2026, 8, 15, 0}, 1, 2026, 9, 9, -1, 1, 2026, 9, 9, 0},
        // A stored year 0: year index -1923; month and day start as stored.
        {"year 0 start", {1, 0, 2, 29, 0}, 1, 1924, 2, 29, -1, 1, 1924, 2, 29, 0},
        // An answer outside the year column turns as the start values do: to
        // the nearest year in which the day exists.
        {"answer year 0, 29 Feb", {1, 2026, 8, 15, 0}, 1, 0, 2, 29, -1, 1, 1924, 2, 29, 0},
        {"answer year 3000, 29 Feb", {0, 2026, 8, 15, 0}, 1, 3000, 2, 29, -1, 1, 2096, 2, 29, 0},
        {"weekday sunday", {2, 0, 0, 0, -1}, 1, 0, 0, 0, 6, 1, 0, 0, 0, 6},
        {"day of month 31", {3, 0, 0, 0, 14}, 1, 0, 0, 0, 30, 1, 0, 0, 0, 30},
        {"index past the end clamps", {3, 0, 0, 0, 0}, 1, 0, 0, 0, 99, 1, 0, 0, 0, 30},
        {"cancelled", {0, 2026, 12, 13, 0}, 2, 2000, 1, 1, -1, 2, 0, 0, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ControlsFixture f;
        if (c.index < 0) KvDialogScript::AnswerPicker(c.answerResult, c.y, c.m, c.d);
        else KvDialogScript::AnswerPickerIndex(c.answerResult, c.index);
        KvSetDaily p;
        SetUpPicker(p, c.setup);
        ASSERT_TRUE(p.Create(KvGetWorkArea(), &f.wnd, 0, WS_POPUP, 0));
        p.SetAnimateType_Show(15);
        p.SetAnimateType_Hide(15);
        const int r = p.DoModal(1);
        EXPECT_EQ(r, c.expectResult);
        // Only a confirmed picker (result 1) has values worth comparing.
        if (r != 1) continue;
        if (c.setup.mode <= 1) {
            EXPECT_EQ(p.GetYear(), c.expectY);
            EXPECT_EQ(p.GetMonth(), c.expectM);
            EXPECT_EQ(p.GetDay(), c.expectD);
        } else {
            EXPECT_EQ(p.GetSelectedIndex(), c.expectIndex);
        }
    }
}

// With no answer queued and no DoModal, the getters read the start values right after Create. The
// year index -1923 for a stored year 0 comes back as 1923.
TEST(KvSetDailyTest, StartValuesWithoutAnswerAndYearZero) {
    ControlsFixture f;
    KvSetDaily p;
    SetUpPicker(p, {0, 0, 8, 15, 0});  // a stored year 0 in dated mode
    ASSERT_TRUE(p.Create(KvGetWorkArea(), &f.wnd, 0, WS_POPUP, 0));
    EXPECT_EQ(p.GetYear(), 1923);
    EXPECT_EQ(p.GetMonth(), 8);
    EXPECT_EQ(p.GetDay(), 15);
    EXPECT_EQ(p.HeaderText(), u"1923年8月15日 星期三");
}

// The month wheel's middle is taken as x = 30 + 140 + 70 = 240: 30 px before the first wheel, then
// the 140 px year wheel, then half of the month wheel. The row height assumed here is 56 px, so
// midY + 56 is the entry just below the choice.
TEST(KvSetDailyTest, DayColumnFollowsTheWheelsTurnedByTouch) {
    ControlsFixture f;
    KvSetDaily p;
    SetUpPicker(p, {0, 2024, 1, 31, 0});
    ASSERT_TRUE(p.Create(KvGetWorkArea(), &f.wnd, 0, WS_POPUP, 0));
    // The month wheel is the middle 140 px column; its middle row is the choice.
    const int mx = 30 + 140 + 70;
    const RECT wheel = p.GetChildren().at(3)->GetScreenRect();  // cancel, confirm, then wheels
    const int midY = (wheel.top + wheel.bottom) / 2;
    const RECT confirm = p.GetChildren().at(1)->GetScreenRect();
    f.backend->ScheduleCall(f.Elapsed() + 100, [&] {
        // Tap the entry one below the middle: February.
        f.loop->TouchDown(mx, midY + 56);
        f.loop->TouchUp(mx, midY + 56);
    });
    f.backend->ScheduleCall(f.Elapsed() + 1500, [&] {
        EXPECT_EQ(p.GetMonth(), 2);
        // Turning the month from January to February shrinks the day wheel to 29 entries, and the
        // start day 31 is pulled down to 29.
        EXPECT_EQ(p.Model().Column(2).Count(), 29);  // 2024 is a leap year
        EXPECT_EQ(p.GetDay(), 29);
        // Drag the year wheel down by one entry: 2023, so February has 28.
        const int yx = 30 + 70;
        // Seven moves of 8 px drag the year wheel 56 px, one row. The finger is lifted 300 ms
        // later at midY + 56, so 2024 becomes 2023 and the day drops to 28.
        f.loop->TouchDown(yx, midY);
        for (int i = 1; i <= 7; ++i) {
            f.loop->TouchMove(yx, midY + i * 8);
        }
    });
    f.backend->ScheduleCall(f.Elapsed() + 1800, [&] { f.loop->TouchUp(30 + 70, midY + 56); });
    // Confirm is tapped at 3000 ms, after the wheels have had time to settle, so DoModal returns 1
    // with the last values read.
    f.backend->ScheduleCall(f.Elapsed() + 3000, [&] {
        const int x = (confirm.left + confirm.right) / 2, y = (confirm.top + confirm.bottom) / 2;
        f.loop->TouchDown(x, y);
        f.loop->TouchUp(x, y);
    });
    EXPECT_EQ(p.DoModal(1), 1);
    EXPECT_EQ(p.GetYear(), 2023);
    EXPECT_EQ(p.GetMonth(), 2);
    EXPECT_EQ(p.GetDay(), 28);
}

// ---- Modal windows ----

class EditLike : public CKvWndEx {
public:
    // AnswerWindow matches this class name, which lets the tests act inside the window once it is
    // modal.
    const char16_t* GetWindowClassName() override { return u"Ui_FestivalEdit"; }
    int OnInitDialog() override {
        if (!CKvWndEx::OnInitDialog()) return 0;
        date.SetID(102);
        date.SetButtonType(9);
        date.SetPos(100, 198, GetWidth() - 250, 51, 0);
        AddUiWin(&date);
        toolbar.SetID(108);
        toolbar.SetPos(0, GetHeight() - 70, GetWidth(), 70, 0);
        toolbar.SetButton(0, true, true, u"取消");
        toolbar.SetButton(2, true, true, u"完成");
        AddUiWin(&toolbar);
        return 1;
    }
    // Button 102 opens a nested picker modal from inside this window's own modal loop. Toolbar
    // index 0 ends the window with 2 and index 2 ends it with 1.
    LRESULT OnControlCommand(WPARAM w, LPARAM l) override {
        if (LOWORD(w) == 102) {
            KvSetDaily p;
            SetUpPicker(p, {0, 2026, 12, 13, 0});
            p.Create(KvGetWorkArea(), this, 0, WS_POPUP, 0);
            pickerResult = p.DoModal(1);
            // The year is kept only on confirm; pickerResult keeps any result, including 0 when
            // the program is closed.
            if (pickerResult == 1) year = p.GetYear();
        } else if (LOWORD(w) == 108) {
            if (l == 0) EndModal(2);
            if (l == 2) EndModal(1);
        }
        return 1;
    }
    UiButton date;
    UiToolbar_Text toolbar;
    int pickerResult = -1;
    int year = 0;
};

// The answer callback taps the date button, which runs a nested picker that is answered with
// 1999-09-09. At 2000 ms, with the edit window on top again, a tap at x 400 hits toolbar index 2
// and ends the window with 1. The log lists the edit window first, then the picker.
TEST(CKvWndTest, PickerInsideAModalWindowReturnsToItThenItEnds) {
    ControlsFixture f;
    EditLike edit;
    ASSERT_TRUE(edit.Create(KvGetWorkArea(), &f.wnd, 0, WS_POPUP, 0));
    edit.SetWindowTextW(u"新增");
    KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [&](CKvWnd*) {
        // A person taps the date button; the picker opens inside.
        f.loop->TouchDown(200, 220);
        f.loop->TouchUp(200, 220);
    });
    KvDialogScript::AnswerPicker(1, 1999, 9, 9);
    // After the picker closed, tap 完成 on the edit window's toolbar.
    f.backend->ScheduleCall(f.Elapsed() + 2000, [&] {
        EXPECT_EQ(f.loop->Windows().back(), &edit);
        f.loop->TouchDown(400, 685);
        f.loop->TouchUp(400, 685);
    });
    EXPECT_EQ(edit.DoModal(1), 1);
    EXPECT_EQ(edit.pickerResult, 1);
    EXPECT_EQ(edit.year, 1999);
    ASSERT_EQ(KvDialogScript::Log().size(), 2u);
    EXPECT_EQ(KvDialogScript::Log()[0].className, u"Ui_FestivalEdit");
    EXPECT_EQ(KvDialogScript::Log()[0].text, u"新增");
    EXPECT_EQ(KvDialogScript::Log()[0].result, 1);
    EXPECT_EQ(KvDialogScript::Log()[1].className, u"KvSetDaily");
    EXPECT_EQ(KvDialogScript::Log()[1].result, 1);
    EXPECT_EQ(f.loop->Windows().back(), &f.wnd);

    // Cancel ends with 2; EndModal before DoModal returns at once.
    KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [](CKvWnd* w) { w->EndModal(2); });
    // The callback ends the window with 2 as soon as it opens.
    EXPECT_EQ(edit.DoModal(1), 2);
    edit.EndModal(7);
    EXPECT_EQ(edit.DoModal(1), 7);

    // A window whose OnInitDialog failed is never shown.
    class Failing : public CKvWndEx {
        // Create reports the failure, and DoModal on a window that was never created returns 0.
        int OnInitDialog() override { return 0; }
    } bad;
    EXPECT_FALSE(bad.Create(KvGetWorkArea(), nullptr, 0, WS_POPUP, 0));
    EXPECT_EQ(bad.DoModal(1), 0);
}

// The close arrives inside the picker nested in the edit window. The picker returns 0, the outer
// DoModal also returns 0, and both windows leave the list, so the main window is last again.
TEST(CKvWndTest, ClosingTheProgramDuringANestedPickerEndsBothDialogs) {
    ControlsFixture f;
    EditLike edit;
    ASSERT_TRUE(edit.Create(KvGetWorkArea(), &f.wnd, 0, WS_POPUP, 0));
    KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [&](CKvWnd*) {
        f.loop->TouchDown(200, 220);
        f.loop->TouchUp(200, 220);
    });
    KvDialogScript::AnswerWindow(u"KvSetDaily", [&](CKvWnd*) {
        KvSetCloseRequested(true);
        f.loop->InjectInput(KvInputEvent{KvInputEvent::Close});
    });
    EXPECT_EQ(edit.DoModal(1), 0);
    EXPECT_EQ(edit.pickerResult, 0);
    EXPECT_TRUE(f.loop->QuitRequested());
    EXPECT_EQ(f.loop->Windows().back(), &f.wnd);  // both dialogs are off the screen
}

// Items get ids 16 to 25. Answer 9 picks the tenth item, so its id 25 comes back, and -1 picks
// nothing, which returns 0.
TEST(KvDialogScriptTest, MenusAreAnsweredByItemIndex) {
    ControlsFixture f;
    KvPopupMenu menu;
    menu.SetMenuTitle(u"节假日类型");
    const char16_t* const names[] = {u"农历生日", u"公历生日", u"农历节日", u"公历节日", u"农历假日",
                                     u"公历假日", u"每周",     u"每月",     u"倒计时",   u"计时"};
    for (int i = 0; i < 10; ++i) menu.AppendMenuItem(16 + i, names[i], 0);
    KvDialogScript::AnswerMenuItem(9);
    KvDialogScript::AnswerMenuItem(-1);
    EXPECT_EQ(menu.KvTrackPopupMenu(&f.wnd, 1, nullptr, 0), 25);
    EXPECT_EQ(menu.KvTrackPopupMenu(&f.wnd, 1, nullptr, 0), 0);
    EXPECT_EQ(KvDialogScript::Pending(), 0u);
    // With nothing queued the watch timer is gone: the loop can idle.
    const size_t timers = f.loop->TimerCount();
    // The timer count must not change across 100 ms of idling once the queue is empty.
    f.loop->RunFor(100);
    EXPECT_EQ(f.loop->TimerCount(), timers);
}

// ---- The application run ----

class TestApp : public CKvApp {
public:
    // Mode 0 fails Init. Mode 1 just shows the window. Mode 2 shows two boxes around a quit with
    // code 0. Mode 3 posts a quit with code 7.
    int Init() override {
        ++inits;
        if (mode == 0) return 0;  // Init fails
        window.Create(KvGetWorkArea(), nullptr, 0, 0, 0);
        window.Show(true, true);
        if (mode == 2) {
            // A start-up that finds its files missing: message, quit, message.
            KvMessageBoxV2(nullptr, u"错误: 节日列表文件未找到。", nullptr, 1, 1);
            PostQuitMessage(0);
            KvMessageBoxV2(&window, u"错误: 农历桌面插件未安装。", nullptr, 1, 1);
        }
        if (mode == 3) PostQuitMessage(7);
        return 1;
    }
    int mode = 1;
    int inits = 0;
    CKvWndEx window;
};

// No fixture is used here, so each case resets the script itself and queues two box answers, which
// only mode 2 consumes. Expected exit codes: 1 when Init fails, the posted code otherwise, and 2
// for an unknown flag.
TEST(WinMainTest, InitRunDoneAndExitCodes) {
    TestApp app;
    char prog[] = "app", headless[] = "--headless";
    char* argv[] = {prog, headless};
    const struct {
        const char* name;
        int mode;
        int exitCode;
        size_t dialogs;
    } kCases[] = {
        {"init fails", 0, 1, 0},
        {"runs until the screen closes", 1, 0, 0},
        {"quit with a code", 3, 7, 0},
        {"two messages then the quit", 2, 0, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        KvDialogScript::Reset();
        KvDialogScript::AnswerMessageBox(1);
        KvDialogScript::AnswerMessageBox(1);
        app.mode = c.mode;
        EXPECT_EQ(WinMain(2, argv), c.exitCode);
        EXPECT_EQ(KvDialogScript::Log().size(), c.dialogs);
        // The same app window is reused by every case, so it is closed before the next Init
        // creates it again.
        app.window.CloseWindow();
    }
    char bad[] = "--bogus";
    char* badArgv[] = {prog, bad};
    EXPECT_EQ(WinMain(2, badArgv), 2);
    // The script is shared state, and no fixture clears it in this test.
    KvDialogScript::Reset();
}

}  // namespace
