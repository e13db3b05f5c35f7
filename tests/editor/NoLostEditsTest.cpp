// The ways an edit could get lost: closing with unsaved changes, another
// program changing the list meanwhile, a second editor, a missing list, and
// lines the reader does not understand.
#include "tests/editor/EditorTestUtil.h"

#include <unistd.h>

#include "editor/InstanceLock.h"
#include "editor/Ui_FestivalEdit.h"

using namespace edtest;

namespace {

class NoLostEditsTest : public EditorTest {
protected:
    // A person closes the window now: through the window manager, or by
    // tapping the window's own close button.
    enum class CloseBy { WindowManager, Button };
    void CloseWindow(CloseBy how = CloseBy::WindowManager) {
        if (how == CloseBy::Button) {
            Tap(main_->CloseButton());
            return;
        }
        const uint64_t now = backend_->VirtualClock().TickMs() - backend_->StartTick();
        backend_->ScheduleInput(now, KvInputEvent{KvInputEvent::Close});
        loop_->RunFor(100);
    }
    static const char* Name(CloseBy how) { return how == CloseBy::Button ? "close button" : "window manager"; }
    // Adds a lunar birthday through the edit window, as a person would.
    void AddBirthday(CSampleMainWnd& w, const char16_t* name) {
        KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [name, this](CKvWnd* d) {
            auto* e = static_cast<Ui_FestivalEdit*>(d);
            e->NameField().SetText(name);
            e->DetailField().SetText(u"生日");
            KvDialogScript::AnswerPicker(1, 1990, 1, 1);
            Command(*e, Ui_FestivalEdit::kDateButtonId, 0);
            Command(*e, Ui_FestivalEdit::kToolbarId, 2);
        });
        Command(w, CSampleMainWnd::kToolbarId, 1);
    }
    std::string OutsideRecord() const { return "19800101|姐姐|外部添加\n"; }
};

}  // namespace

TEST_F(NoLostEditsTest, ClosingWithUnsavedChangesAsks) {
    const struct {
        const char* name;
        int answer;  // 1 是, 2 否, 0 the question closed
        bool closes;
        bool saved;
    } kCases[] = {
        {"是 saves and closes", 1, true, true},
        {"否 discards and closes", 2, true, false},
        {"closing the question keeps the editor open", 0, false, false},
    };
    for (const CloseBy how : {CloseBy::WindowManager, CloseBy::Button}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(Name(how));
            SCOPED_TRACE(c.name);
            TearDown();
            SetUp();
            WriteList(kSampleList);
            const std::string before = ReadList();
            CSampleMainWnd& w = OpenMain();  // no widget key: its message ends unanswered
            loop_->ResetQuit();
            AddBirthday(w, u"阿福");
            KvDialogScript::Reset();
            KvDialogScript::SetStrict(true);
            if (c.answer) KvDialogScript::AnswerMessageBox(c.answer);
            else KvDialogScript::AnswerWindow(u"KvMessageBoxV2", [](CKvWnd* d) { d->EndModal(0); });
            CloseWindow(how);
            ASSERT_FALSE(DialogTexts().empty());
            EXPECT_EQ(DialogTexts()[0], "节日列表有未保存的修改，是否保存？");
            EXPECT_EQ(KvDialogScript::Log()[0].buttons, 3);
            EXPECT_EQ(loop_->QuitRequested(), c.closes);
            EXPECT_EQ(ReadList().find("19900101|阿福|生日\n") != std::string::npos, c.saved) << ReadList();
            if (!c.saved) {
                EXPECT_EQ(ReadList(), before);
            }
            if (!c.closes) {
                // Still editing: the edit is kept, and a second close asks again.
                EXPECT_TRUE(w.Collection()->GetStore()->HasUnsavedChanges());
                KvDialogScript::AnswerMessageBox(2);
                CloseWindow(how);
                EXPECT_EQ(DialogTexts().size(), 2u);
                EXPECT_TRUE(loop_->QuitRequested());
            }
        }
    }
}

TEST_F(NoLostEditsTest, ClosingWithoutChangesOrAfterSavingDoesNotAsk) {
    for (const CloseBy how : {CloseBy::WindowManager, CloseBy::Button}) {
        SCOPED_TRACE(Name(how));
        TearDown();
        SetUp();
        WriteList(kSampleList);
        ReadyWidget();
        CSampleMainWnd& w = OpenMain();
        CloseWindow(how);
        EXPECT_TRUE(DialogTexts().empty());
        EXPECT_TRUE(loop_->QuitRequested());

        loop_->ResetQuit();
        AddBirthday(w, u"阿福");
        KvDialogScript::AnswerMessageBox(2);  // no refresh
        Command(w, CSampleMainWnd::kToolbarId, 2);
        KvDialogScript::Reset();
        KvDialogScript::SetStrict(true);
        CloseWindow(how);
        EXPECT_TRUE(DialogTexts().empty());
        EXPECT_TRUE(loop_->QuitRequested());
    }
}

TEST_F(NoLostEditsTest, TheEndOfAHeadlessRunIsNotAPersonClosing) {
    WriteList(kSampleList);
    CSampleMainWnd& w = OpenMain();
    loop_->ResetQuit();
    AddBirthday(w, u"阿福");
    KvDialogScript::Reset();
    KvDialogScript::SetStrict(true);
    KvInputEvent over{KvInputEvent::Close};
    over.key = KvInputEvent::kRunOver;
    backend_->ScheduleInput(backend_->VirtualClock().TickMs() - backend_->StartTick(), over);
    loop_->RunFor(100);
    EXPECT_TRUE(DialogTexts().empty());
    EXPECT_TRUE(loop_->QuitRequested());
}

TEST_F(NoLostEditsTest, SaveNeverOverwritesAnotherProgramsChanges) {
    const struct {
        const char* name;
        int answer;  // to the question about the outside change
    } kCases[] = {{"是 merges both sides", 1}, {"否 leaves the file alone", 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        WriteList(kSampleList);
        ReadyWidget();
        CSampleMainWnd& w = OpenMain();
        AddBirthday(w, u"阿福");
        // Another program adds a record and deletes 小红.
        std::string outside = kSampleList;
        outside.replace(outside.find("19900101|小红|小红生日\n"), std::string("19900101|小红|小红生日\n").size(),
                        OutsideRecord());
        WriteList(outside);
        KvDialogScript::Reset();
        KvDialogScript::SetStrict(true);
        KvDialogScript::AnswerMessageBox(c.answer);
        KvDialogScript::AnswerMessageBox(2);  // no refresh
        drawn_.clear();
        Command(w, CSampleMainWnd::kToolbarId, 2);
        ASSERT_FALSE(DialogTexts().empty());
        EXPECT_EQ(DialogTexts()[0], "节日列表已被其他程序修改。\n是：合并对方的修改后保存\n否：暂不保存");
        const std::string saved = ReadList();
        EXPECT_NE(saved.find(OutsideRecord()), std::string::npos) << saved;
        EXPECT_EQ(saved.find("小红"), std::string::npos) << saved;
        if (c.answer == 1) {
            EXPECT_NE(saved.find("19900101|阿福|生日\n"), std::string::npos) << saved;
            // The rows show the merged list.
            EXPECT_EQ(Rows(), (std::vector<std::string>{"阿明|1980年三月十六|阿明生日", "姐姐|1980年正月初一|外部添加",
                                                        "老王|1985年八月初八|老王生日", "阿福|1990年正月初一|生日"}));
        } else {
            EXPECT_EQ(saved, outside);
            EXPECT_TRUE(DrewText("未保存"));
        }
    }
}

TEST_F(NoLostEditsTest, MissingListOffersAnEmptyOne) {
    // 否: the editor ends, as it always did.
    KvDialogScript::AnswerMessageBox(2);
    ReadyWidget();
    OpenMain();
    ASSERT_EQ(DialogTexts().size(), 1u);
    EXPECT_EQ(DialogTexts()[0], "错误: 节日列表文件未找到。\n是否新建一个空的节日列表？保存时写入文件。");
    EXPECT_EQ(KvDialogScript::Log()[0].buttons, 3);
    EXPECT_TRUE(loop_->QuitRequested());

    // 是: an empty list to fill; 保存 creates the file.
    TearDown();
    SetUp();
    ReadyWidget();
    KvDialogScript::AnswerMessageBox(1);
    CSampleMainWnd& w = OpenMain();
    EXPECT_FALSE(loop_->QuitRequested());
    EXPECT_EQ(w.List().GetItemCount(), 0);
    AddBirthday(w, u"阿福");
    KvDialogScript::AnswerMessageBox(2);  // no refresh
    Command(w, CSampleMainWnd::kToolbarId, 2);
    EXPECT_EQ(ReadList(),
              "#农历生日\n[LunarBirth]\n19900101|阿福|生日\n#公历生日\n[SolarBirth]\n#农历节日\n[Lunar]\n"
              "#公历节日\n[Solar]\n#农历假日\n[LunarHoliday]\n#公历假日\n[SolarHoliday]\n#公历提醒\n[SolarRemind]\n");
}

TEST_F(NoLostEditsTest, AddAndSaveKeepsLinesTheReaderSkips) {
    const std::string list =
        "# 我的注释\n#农历生日\n[LunarBirth]\n19550826|爸爸\n19800316|阿明|阿明生日\n"
        "[Custom]\nanything|at|all\n#公历提醒\n[SolarRemind]\n1|每两周|倒垃圾\n";
    WriteList(list);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    AddBirthday(w, u"阿福");
    KvDialogScript::AnswerMessageBox(2);
    Command(w, CSampleMainWnd::kToolbarId, 2);
    std::string expected = list;
    expected.insert(expected.find("[Custom]"), "19900101|阿福|生日\n");
    EXPECT_EQ(ReadList(), expected);
}

TEST(InstanceLock, OneHolderAtATime) {
    const mltest::TempFolder tmp("brimwell-lock");
    const std::string& dir = tmp.Path();
    const std::u16string path = U16(dir + "/Brimwell.lock");
    editor::InstanceLock first, second;
    EXPECT_EQ(first.Acquire(path), editor::InstanceLock::Result::Acquired);
    EXPECT_EQ(editor::InstanceLock::HolderPid(path), static_cast<int>(getpid()));
    EXPECT_EQ(second.Acquire(path), editor::InstanceLock::Result::HeldElsewhere);
    first.Release();
    EXPECT_EQ(second.Acquire(path), editor::InstanceLock::Result::Acquired);
    editor::InstanceLock nowhere;
    EXPECT_EQ(nowhere.Acquire(U16(dir + "/no/such/folder/Brimwell.lock")), editor::InstanceLock::Result::Unavailable);
    second.Release();
}
