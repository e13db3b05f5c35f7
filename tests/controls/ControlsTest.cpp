// Buttons, button bars, the toolbar and the edit field through the headless
// loop: what they report to their window, and what reads back.
#include <gtest/gtest.h>

#include "platform/kv/base/KvText.h"
#include "platform/kv/controls/UiButton.h"
#include "platform/kv/controls/UiButtonBar.h"
#include "platform/kv/controls/UiSingleLineEdit.h"
#include "platform/kv/controls/UiToolbar_Text.h"
#include "tests/controls/ControlsTestUtil.h"

namespace {

TEST(UiButtonTest, TapReportsIdAndZeroOnlyWhenEnabledAndReleasedInside) {
    ControlsFixture f;
    UiButton b;
    b.SetID(0x1234);
    b.SetText(u"完成");
    b.SetPos(100, 100, 200, 60, 0);
    f.wnd.AddUiWin(&b);
    f.Tap(150, 120);
    ASSERT_EQ(f.wnd.commands.size(), 1u);
    EXPECT_EQ(f.wnd.commands[0], (Command{0x1234, KVCC_TAP, 0}));

    // Slid off before lifting: no tap.
    f.Drag(150, 120, 150, 300);
    EXPECT_EQ(f.wnd.commands.size(), 1u);
    // Disabled: no tap.
    b.SetEnable(false);
    f.Tap(150, 120);
    EXPECT_EQ(f.wnd.commands.size(), 1u);
    // Two quick taps are two taps (the second arrives as a double tap).
    b.SetEnable(true);
    f.loop->TouchDown(150, 120);
    f.loop->TouchUp(150, 120);
    f.loop->RunFor(100);
    f.loop->TouchDown(150, 120);
    f.loop->TouchUp(150, 120);
    f.loop->RunFor(500);
    EXPECT_EQ(f.wnd.commands.size(), 3u);

    b.SetText(nullptr);
    EXPECT_EQ(b.GetTextLength(), 0);
}

TEST(UiButtonBarTest, TappedButtonBecomesHighlightedAndIsReported) {
    ControlsFixture f;
    UiButtonBar bar;
    bar.SetID(101);
    bar.SetPos(0, 0, 480, 64, 0);
    bar.SetButton(0, true, true, u"生日");
    bar.SetButton(1, true, true, u"节假日");
    bar.SetButton(2, true, true, u"提醒");
    f.wnd.AddUiWin(&bar);
    EXPECT_EQ(bar.GetButtonCount(), 3);
    EXPECT_EQ(bar.GetHighLightButton(), 0);  // at start

    const struct {
        const char* name;
        int x;
        bool reported;
        int highlight;
    } kCases[] = {
        {"third", 400, true, 2},
        {"again third", 420, true, 2},  // tapping the highlighted one is still reported
        {"first", 10, true, 0},
        {"second", 240, true, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const size_t before = f.wnd.commands.size();
        f.Tap(c.x, 30);
        ASSERT_EQ(f.wnd.commands.size(), before + (c.reported ? 1 : 0));
        if (c.reported) {
            EXPECT_EQ(f.wnd.commands.back(), (Command{101, KVCC_TAP, c.highlight}));
        }
        EXPECT_EQ(bar.GetHighLightButton(), c.highlight);
    }

    // Shrinking to two buttons, then a sub-category style setup.
    bar.SetButtonCount(4);
    bar.SetHighLightButton(3);
    bar.SetButton(3, true, false, u"计时");  // disabled: not tappable
    f.Tap(470, 30);
    EXPECT_EQ(bar.GetHighLightButton(), 3);
    EXPECT_EQ(f.wnd.commands.size(), 4u);
    bar.SetButtonCount(2);
    EXPECT_EQ(bar.GetButtonCount(), 2);
    f.Tap(470, 30);  // second of two slots
    EXPECT_EQ(f.wnd.commands.back(), (Command{101, KVCC_TAP, 1}));
    EXPECT_EQ(bar.GetHighLightButton(), 1);
    EXPECT_STREQ(kv::text::ToUtf8(bar.GetDumpText()).c_str(), "生日 [节假日]");
}

TEST(UiToolbarTest, TextsReadBackAndHiddenOrDisabledButtonsAreNotTapped) {
    ControlsFixture f;
    UiToolbar_Text tb;
    tb.SetID(104);
    tb.SetPos(0, 650, 480, 70, 0);
    tb.SetButton(0, true, true, u"选择");
    tb.SetButton(1, true, true, u"新建");
    tb.SetButton(2, true, true, u"保存");
    f.wnd.AddUiWin(&tb);
    EXPECT_EQ(std::u16string(tb.GetButtonText(0)), u"选择");

    // Select mode as the editor sets it.
    tb.SetButtonText(0, u"返回");
    tb.SetButton(1, false, false, u"新建");
    tb.SetButtonText(2, u"删除");
    EXPECT_EQ(std::u16string(tb.GetButtonText(0)), u"返回");
    EXPECT_EQ(std::u16string(tb.GetButtonText(1)), u"新建");
    EXPECT_EQ(std::u16string(tb.GetButtonText(2)), u"删除");
    EXPECT_FALSE(tb.IsButtonShown(1));
    EXPECT_FALSE(tb.IsButtonEnabled(1));
    EXPECT_EQ(std::u16string(tb.GetButtonText(3)), u"");
    EXPECT_FALSE(tb.SetButton(3, true, true, u"x"));

    f.Tap(240, 685);  // hidden middle button
    EXPECT_TRUE(f.wnd.commands.empty());
    f.Tap(400, 685);
    f.Tap(60, 685);
    ASSERT_EQ(f.wnd.commands.size(), 2u);
    EXPECT_EQ(f.wnd.commands[0], (Command{104, KVCC_TAP, 2}));
    EXPECT_EQ(f.wnd.commands[1], (Command{104, KVCC_TAP, 0}));
    EXPECT_EQ(kv::text::ToUtf8(tb.GetDumpText()), "返回|-|删除");

    // An edit window's toolbar: button 1 never set stays empty and hidden.
    UiToolbar_Text edit;
    edit.SetButton(0, true, true, u"取消");
    edit.SetButton(2, true, true, u"完成");
    EXPECT_FALSE(edit.IsButtonShown(1));
    EXPECT_EQ(std::u16string(edit.GetButtonText(1)), u"");
}

struct EditFixture : ControlsFixture {
    UiSingleLineEdit name;
    std::vector<KvDrawRecord> drawn;
    EditFixture() {
        name.SetID(104);
        name.SetPos(0, 66, 480, 51, 0);
        name.SetLeftInvalid(80);
        name.SetTip2(u"名称", false);
        name.SetMaxChars(6);
        wnd.AddUiWin(&name);
        loop->RunFor(10);
    }
    // Texts drawn in the next full repaint.
    std::vector<std::string> Painted() {
        drawn.clear();
        loop->SetDrawRecorder(&drawn);
        loop->PaintAll();
        loop->SetDrawRecorder(nullptr);
        std::vector<std::string> out;
        for (const auto& r : drawn)
            if (r.kind == KvDrawRecord::Text) out.push_back(kv::text::ToUtf8(r.text));
        return out;
    }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

TEST(UiSingleLineEditTest, TypingThroughTheLoopStopsAtTheLimitOnWholeCharacters) {
    EditFixture f;
    f.Tap(300, 90);
    ASSERT_TRUE(f.name.HasFocus());
    f.Type("端午");
    f.Type("😀");            // one character, two UTF-16 units
    f.Type("龙舟节快乐");    // only three fit
    EXPECT_EQ(f.name.GetText(), std::u16string(u"端午😀龙舟节"));
    EXPECT_EQ(f.name.GetTextLength(), 7);
    f.Key(UiSingleLineEdit::kKeyLeft);
    f.Key(UiSingleLineEdit::kKeyLeft);
    f.Key(UiSingleLineEdit::kKeyLeft);
    f.Key(UiSingleLineEdit::kKeyBackspace);  // removes the emoji whole
    EXPECT_EQ(f.name.GetText(), std::u16string(u"端午龙舟节"));
    f.Type("🎉🎉");                          // one fits, at the caret
    EXPECT_EQ(f.name.GetText(), std::u16string(u"端午🎉龙舟节"));
    f.Key(UiSingleLineEdit::kKeyReturn);
    EXPECT_FALSE(f.name.HasFocus());
    f.Type("x");  // no focus: goes nowhere
    EXPECT_EQ(f.name.GetText(), std::u16string(u"端午🎉龙舟节"));
}

TEST(UiSingleLineEditTest, TipIsCaptionOrPlaceholder) {
    EditFixture f;
    UiSingleLineEdit detail;
    detail.SetPos(0, 200, 480, 51, 0);
    detail.SetTip2(u"详情", true);  // a placeholder inside the input area
    f.wnd.AddUiWin(&detail);

    auto painted = f.Painted();
    EXPECT_TRUE(f.Has(painted, "名称"));  // caption in the left zone, always
    EXPECT_TRUE(f.Has(painted, "详情"));  // placeholder while empty
    EXPECT_FALSE(f.name.IsTipShownAsPlaceholder());
    EXPECT_TRUE(detail.IsTipShownAsPlaceholder());

    detail.SetText(u"记得买月饼");
    f.name.SetText(u"中秋");
    painted = f.Painted();
    EXPECT_TRUE(f.Has(painted, "名称"));
    EXPECT_FALSE(f.Has(painted, "详情"));
    EXPECT_TRUE(f.Has(painted, "记得买月饼"));
    EXPECT_TRUE(f.Has(painted, "中秋"));
    // The input text starts right of the left zone.
    for (const auto& r : f.drawn) {
        if (r.kind == KvDrawRecord::Text && r.text == u"中秋") {
            EXPECT_GE(r.ink.left, 80);
        }
    }
}

TEST(UiSingleLineEditTest, ProgramTextIsKeptWholeAndDisabledFieldIgnoresInput) {
    EditFixture f;
    f.name.SetText(u"一二三四五六七八");  // longer than the limit: kept
    EXPECT_EQ(f.name.GetTextLength(), 8);
    f.Tap(300, 90);
    f.Type("九");
    EXPECT_EQ(f.name.GetTextLength(), 8);
    f.Key(UiSingleLineEdit::kKeyEnd);
    f.Key(UiSingleLineEdit::kKeyBackspace);
    EXPECT_EQ(f.name.GetText(), std::u16string(u"一二三四五六七"));

    f.name.SetFocus(false);
    f.name.SetEnable(false);
    f.name.SetText(u"");
    f.Tap(300, 90);
    EXPECT_FALSE(f.name.HasFocus());
    f.Type("abc");
    EXPECT_EQ(f.name.GetTextLength(), 0);
}

TEST(UiSingleLineEditTest, TouchingAnotherControlOrOpeningADialogEndsEditing) {
    EditFixture f;
    UiButton b;
    b.SetPos(100, 300, 200, 60, 0);
    f.wnd.AddUiWin(&b);
    f.Tap(300, 90);
    ASSERT_TRUE(f.name.HasFocus());
    f.Tap(150, 320);
    EXPECT_FALSE(f.name.HasFocus());
    f.Type("x");
    EXPECT_EQ(f.name.GetTextLength(), 0);

    f.Tap(300, 90);
    ASSERT_TRUE(f.name.HasFocus());
    CKvWndEx dialog;
    dialog.Create(KvGetWorkArea(), &f.wnd, 0, WS_POPUP, 0);
    KvDialogScript::AnswerWindow(nullptr, [&](CKvWnd* w) {
        EXPECT_FALSE(f.name.HasFocus());
        w->EndModal(1);
    });
    EXPECT_EQ(dialog.DoModal(1), 1);
}

TEST(UiSingleLineEditTest, TapPlacesTheCaretBetweenCharacters) {
    EditFixture f;
    f.name.SetText(u"一二三四");
    f.Tap(90, 90);  // just right of the left zone: before the first character
    EXPECT_EQ(f.name.GetCaret(), 0);
    f.Tap(470, 90);  // far right: after the last
    EXPECT_EQ(f.name.GetCaret(), 4);
}

}  // namespace
