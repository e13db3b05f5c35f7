// What the list shows beyond the dates: details with their number filled in
// for today, the highlight of new and tapped rows, and the hint of an empty
// category.
#include "tests/editor/EditorTestUtil.h"

#include "editor/Ui_FestivalEdit.h"
#include "platform/kv/controls/UiSingleLineEdit.h"

using namespace edtest;

TEST_F(EditorTest, DetailsShowTheirNumberForToday) {
    // Today is 2010-02-14 (the test clock).
    WriteList(
        "[LunarBirth]\n19550826|爸爸|爸爸%d岁生日\n20200101|未来|%d岁\n"
        "[SolarRemind]\n1|每周|第%d周\n20101001|倒计|还有%d天\n20090102|顺计|已经%d天\n20090101|倒计|过了%d天\n");
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    const struct {
        int category, sub;
        std::vector<std::string> details;
    } kCases[] = {
        // Age as the widget counts it; a birth year after today has none.
        {0, 0, {"爸爸56岁生日", "%d岁"}},
        {2, 0, {"第%d周"}},  // nothing to fill in
        {2, 2, {"还有229天", "过了%d天"}},  // a count-down already past keeps its code
        {2, 3, {"已经408天"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.details[0]);
        Command(w, CSampleMainWnd::kCategoryBarId, c.category);
        Command(w, CSampleMainWnd::kSubCategoryBarId, c.sub);
        std::vector<std::string> details;
        for (int i = 0; i < w.Collection()->GetItemCount(); ++i) details.push_back(U8(w.Collection()->GetItemText(i)));
        EXPECT_EQ(details, c.details);
    }
}

TEST_F(EditorTest, NewEntryIsHighlightedAndATappedRowForgottenOnCategoryChange) {
    std::string list = "[LunarBirth]\n";
    for (int i = 0; i < 30; ++i) list += "19800316|人" + std::to_string(i) + "|d\n";
    WriteList(list);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [this](CKvWnd* d) {
        auto* e = static_cast<Ui_FestivalEdit*>(d);
        e->NameField().SetText(u"新人");
        e->DetailField().SetText(u"d");
        KvDialogScript::AnswerPicker(1, 1990, 1, 1);
        Command(*e, Ui_FestivalEdit::kDateButtonId, 0);
        Command(*e, Ui_FestivalEdit::kToolbarId, 2);
    });
    Command(w, CSampleMainWnd::kToolbarId, 1);
    ASSERT_EQ(w.List().GetItemCount(), 31);
    EXPECT_EQ(w.List().GetSelectedIndex(), 30);
    // Scrolled so that the new last row is inside the list.
    EXPECT_GE(w.List().GetScrollPos() + w.List().GetHeight(), 31 * 60);

    Command(w, CSampleMainWnd::kCategoryBarId, 1);
    EXPECT_EQ(w.List().GetSelectedIndex(), -1);
}

TEST_F(EditorTest, TheListEndsWhereTheToolbarStarts) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    EXPECT_EQ(w.List().GetPosY() + w.List().GetHeight(), w.Toolbar().GetPosY());
}

TEST_F(EditorTest, EmptyCategoryShowsAHint) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    Command(w, CSampleMainWnd::kCategoryBarId, 1);
    Command(w, CSampleMainWnd::kSubCategoryBarId, 2);  // 农历假日: none in the sample
    drawn_.clear();
    loop_->PaintAll();
    EXPECT_TRUE(DrewText("暂无记录，点新建添加"));
    Command(w, CSampleMainWnd::kSubCategoryBarId, 0);  // 农历节日: one row, no hint
    drawn_.clear();
    loop_->PaintAll();
    EXPECT_FALSE(DrewText("暂无记录，点新建添加"));
}

// A person at a keyboard: the name field refuses a seventh character
// visibly, Tab goes to the detail field, Return is 完成, Escape is 取消, and
// Escape on a yes/no question answers neither.
TEST_F(EditorTest, KeysAndTheNameLimit) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    auto key = [&](UINT code) {
        KvInputEvent ev{KvInputEvent::Key};
        ev.key = code;
        backend_->ScheduleInput(backend_->VirtualClock().TickMs() - backend_->StartTick(), ev);
        loop_->RunFor(50);
    };
    auto type = [&](const char* text) {
        KvInputEvent ev{KvInputEvent::Text};
        ev.text = text;
        backend_->ScheduleInput(backend_->VirtualClock().TickMs() - backend_->StartTick(), ev);
        loop_->RunFor(50);
    };
    int result = -1;
    KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [&](CKvWnd* d) {
        auto* e = static_cast<Ui_FestivalEdit*>(d);
        EXPECT_EQ(U8(e->DetailField().GetPlaceholder()), "%d 显示为年龄或天数，如 %d岁生日");
        Tap(e->NameField());
        type("一二三四五六七");
        EXPECT_EQ(U8(e->NameField().GetText()), "一二三四五六");
        EXPECT_TRUE(e->NameField().WasInputRefused());
        key(UiSingleLineEdit::kKeyBackspace);
        EXPECT_FALSE(e->NameField().WasInputRefused());
        key(UiSingleLineEdit::kKeyTab);
        EXPECT_TRUE(e->DetailField().HasFocus());
        type("生日");
        KvDialogScript::AnswerPicker(1, 1990, 1, 1);
        Command(*e, Ui_FestivalEdit::kDateButtonId, 0);
        key(UiSingleLineEdit::kKeyReturn);  // 完成
    });
    Command(w, CSampleMainWnd::kToolbarId, 1);
    EXPECT_EQ(Rows().back(), "一二三四五|1990年正月初一|生日");

    KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [&](CKvWnd* d) {
        static_cast<Ui_FestivalEdit*>(d)->NameField().SetText(u"改");
        key(UiSingleLineEdit::kKeyEscape);  // 取消
    });
    RowTap(w, 0);
    EXPECT_EQ(Rows()[0], "阿明|1980年三月十六|阿明生日");

    // Escape on the close question: neither answer, the editor stays.
    KvDialogScript::Reset();
    KvDialogScript::SetStrict(true);
    KvDialogScript::AnswerWindow(u"KvMessageBoxV2", [&](CKvWnd*) { key(UiSingleLineEdit::kKeyEscape); });
    backend_->ScheduleInput(backend_->VirtualClock().TickMs() - backend_->StartTick(), KvInputEvent{KvInputEvent::Close});
    loop_->RunFor(100);
    ASSERT_FALSE(KvDialogScript::Log().empty());
    EXPECT_EQ(KvDialogScript::Log()[0].result, 0);
    EXPECT_FALSE(loop_->QuitRequested());
    (void)result;
}
