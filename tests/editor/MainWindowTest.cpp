// The main window: start-up messages, layout, categories and rows, modes,
// the new / change / delete flows and saving with the widget's refresh.
#include "tests/editor/EditorTestUtil.h"

#include <unistd.h>

#include <cerrno>

#include "editor/Ui_FestivalEdit.h"
#include "festivals/ListFileWriter.h"
#include "platform/os/FaultSim.h"

using namespace edtest;

namespace {

// Table-driven tests restart the whole fixture for each case, so the widget key can differ from
// case to case.
class MainWindowTest : public EditorTest {
protected:
    // Starts over on a fresh device with the sample list and the widget key as `key` says.
    void RestartWith(const WidgetKeySetup& key) {
        // TearDown comes first, so the old window and loop are gone before SetUp makes a new
        // device, loop and dialog script.
        TearDown();
        SetUp();
        WriteList(kSampleList);
        SetUpWidgetKey(key);
    }
};

// Joins the three toolbar buttons with "/". A hidden button appears as "(hidden)", for example
// "返回/(hidden)/删除".
std::string ToolbarTexts(CSampleMainWnd& w) {
    UiToolbar_Text& t = w.Toolbar();
    std::string s;
    for (int i = 0; i < 3; ++i) {
        if (i) s += "/";
        s += t.IsButtonShown(i) ? U8(t.GetButtonText(i)) : "(hidden)";
    }
    return s;
}

}  // namespace

TEST_F(MainWindowTest, MissingListAndMissingWidgetGiveBothErrorsInOrderThenQuit) {
    // Answers are used in the order the messages come: 2 declines the empty list offered by the
    // first message, and 1 answers the second.
    KvDialogScript::AnswerMessageBox(2);  // no empty list
    KvDialogScript::AnswerMessageBox(1);
    CSampleMainWnd& w = OpenMain();
    const auto& log = KvDialogScript::Log();
    ASSERT_EQ(log.size(), 2u);
    // The missing list's message goes on with the offer of an empty list.
    EXPECT_EQ(U8(log[0].text).rfind("错误: 节日列表文件未找到。\n", 0), 0u);
    EXPECT_EQ(U8(log[1].text), "错误: 农历桌面插件未安装。");
    EXPECT_EQ(log[0].buttons, 3);
    EXPECT_EQ(log[1].buttons, 1);
    // The editor asks to quit, but with exit code 0.
    EXPECT_TRUE(loop_->QuitRequested());
    EXPECT_EQ(loop_->ExitCode(), 0);
    // The window was still built completely, on an empty store.
    EXPECT_EQ(w.List().GetItemCount(), 0);
    EXPECT_EQ(ToolbarTexts(w), "选择/新建/保存");
}

// Designated initializers change only the named fields of WidgetKeySetup, so each case differs
// from a ready widget in one point.
TEST_F(MainWindowTest, StartupMessagePerWidgetStatus) {
    const struct {
        const char* name;
        WidgetKeySetup key;
        const char* message;  // "" for none
        bool quit;
    } kCases[] = {
        {"ready", {}, "", false},
        {"no key", {.key = false}, "错误: 农历桌面插件未安装。", true},
        {"no IsHide", {.hideValue = false}, "错误: 农历桌面插件未安装。", true},
        {"hidden", {.isHide = 1}, "", false},
        {"no FestRefreshReq", {.refreshValue = false},
         "警告: 农历桌面插件版本太低，不支持立即刷新节日功能，请尽快升级至最新版。", false},
        {"FestRefreshReq REG_SZ", {.refreshType = REG_SZ}, "", false},
        {"IsHide REG_SZ", {.hideType = REG_SZ}, "", false},
        {"damaged registry store", {.damagedStore = true},
         "错误: 注册表已损坏或无法读取，无法得知农历桌面插件的状态。", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RestartWith(c.key);
        // An answer is queued only when a message is expected. In strict mode an unexpected
        // message ends at once but still shows in DialogTexts, and that fails the comparison.
        if (*c.message) KvDialogScript::AnswerMessageBox(1);
        CSampleMainWnd& w = OpenMain();
        std::vector<std::string> want;
        if (*c.message) want.push_back(c.message);
        EXPECT_EQ(DialogTexts(), want);
        EXPECT_EQ(loop_->QuitRequested(), c.quit);
        // The list is built in every case, even when the editor asks to quit.
        EXPECT_EQ(w.List().GetItemCount(), 3);  // lunar birthdays
    }
}

TEST_F(MainWindowTest, LayoutFollowsTheWindowSize) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    const int h = w.GetHeight();
    // The headless work area is 720 high. The list fills 720 - 128 - 70 = 522, from y 128 to the
    // toolbar's top at 650.
    ASSERT_EQ(h, 720);
    ExpectPlacements({
        {&w.CategoryBar(), 101, 0, 0, 416, 64},
        {&w.CloseButton(), 105, 416, 0, 64, 64},
        {&w.SubCategoryBar(), 102, 0, 64, 480, 64},
        {&w.List(), 103, 0, 128, 480, h - 198},
        {&w.Toolbar(), 104, 0, h - 70, 480, 70},
    });
    EXPECT_EQ(U8(w.GetWindowClassName()), "CSampleMainWnd");
    EXPECT_EQ(U8(w.CategoryBar().GetButtonText(2)), "提醒");
    EXPECT_EQ(w.SubCategoryBar().GetButtonCount(), 2);
    EXPECT_EQ(U8(w.SubCategoryBar().GetButtonText(1)), "公历生日");
    EXPECT_EQ(w.List().GetMultiSelectMode(), 0);
}

TEST_F(MainWindowTest, CategoryTapsShowTheirRowsAndStartAtSubCategoryZero) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    // Lunar dates in lunar words.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"阿明|1980年三月十六|阿明生日", "小红|1990年正月初一|小红生日",
                                                "老王|1985年八月初八|老王生日"}));

    // TapSlot splits the bar's width into equal slots. On the 416-wide bar, slot 1 of 3 is tapped
    // at x = 138 + 69 = 207.
    TapSlot(w.CategoryBar(), 1, 3);  // 节假日
    EXPECT_EQ(w.CurrentCategory(), 1);
    EXPECT_EQ(w.SubCategoryBar().GetButtonCount(), 4);
    // A lunar festival is shown without a year.
    EXPECT_EQ(Rows(), std::vector<std::string>{"中秋|八月十五|中秋节"});
    TapSlot(w.SubCategoryBar(), 3, 4);  // 公历假日: empty
    EXPECT_EQ(w.CurrentSubCategory(), 3);
    EXPECT_EQ(w.List().GetItemCount(), 0);

    // Changing category always resets the sub-category to 0.
    TapSlot(w.CategoryBar(), 0, 3);  // back to 生日: sub-category 0
    EXPECT_EQ(w.CurrentSubCategory(), 0);
    EXPECT_EQ(w.List().GetItemCount(), 3);

    const struct {
        int sub;
        const char* row;
    } kReminders[] = {
        {0, "周提醒|每周日|周日打扫"},
        {1, "月提醒|每月15号|交房租"},
        {2, "倒计时|2010-10-01|旅行"},
        {3, "顺计时|2009-01-02|戒烟"},
    };
    // Each reminder type has its own date wording, checked here one sub-category at a time.
    TapSlot(w.CategoryBar(), 2, 3);
    for (const auto& c : kReminders) {
        SCOPED_TRACE(c.row);
        Command(w, CSampleMainWnd::kSubCategoryBarId, c.sub);
        EXPECT_EQ(Rows(), std::vector<std::string>{c.row});
    }
}

TEST_F(MainWindowTest, SameSubCategoryAgainKeepsTheViewAndScrollsToTop) {
    std::string list = "[LunarBirth]\n";
    for (int i = 0; i < 50; ++i) list += "19800101|n" + std::to_string(i) + "|d\n";
    WriteList(list);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    // Fifty rows of 60 are taller than the list, so scrolling to 600 moves the view.
    w.List().ScrollTo(0, 600, false);
    ASSERT_GT(w.List().GetScrollPos(), 0);
    // A record added behind the view's back shows only after a re-filter:
    // the same code again does not rebuild the view.
    FestivalRecord extra;
    extra.kind = LunarBirth;
    AssignWideCopy(&extra.name, u"x", 0);
    AssignWideCopy(&extra.detail, u"y", 0);
    // The record goes straight into the store, bypassing the collection's view.
    w.Collection()->GetStore()->AddCopy(&extra);
    // Picking the sub-category already shown only scrolls to the top. The count stays at 50
    // because the view is not rebuilt.
    Command(w, CSampleMainWnd::kSubCategoryBarId, 0);
    EXPECT_EQ(w.List().GetScrollPos(), 0);
    EXPECT_EQ(w.List().GetItemCount(), 50);
    Command(w, CSampleMainWnd::kSubCategoryBarId, 1);
    // Switching away and back re-filters, and then the added record appears.
    Command(w, CSampleMainWnd::kSubCategoryBarId, 0);
    EXPECT_EQ(w.List().GetItemCount(), 51);
}

TEST_F(MainWindowTest, SelectModeTogglesToolbarAndKeepsModeAcrossCategories) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    // Toolbar slot 0 toggles select mode. Its buttons become 返回, a hidden and disabled middle
    // button, and 删除.
    TapSlot(w.Toolbar(), 0, 3);
    EXPECT_EQ(ToolbarTexts(w), "返回/(hidden)/删除");
    EXPECT_FALSE(w.Toolbar().IsButtonEnabled(1));
    EXPECT_EQ(w.List().GetMultiSelectMode(), 1);

    // Select mode survives a change of category.
    TapSlot(w.CategoryBar(), 2, 3);
    EXPECT_TRUE(w.IsSelectMode());
    EXPECT_EQ(Rows(), std::vector<std::string>{"周提醒|每周日|周日打扫"});

    w.List().SetSelectedIndex(0);
    TapSlot(w.Toolbar(), 0, 3);
    EXPECT_EQ(ToolbarTexts(w), "选择/新建/保存");
    EXPECT_EQ(w.List().GetMultiSelectMode(), 0);
    // Leaving select mode also drops the selection and turns multi-select off.
    EXPECT_EQ(w.List().GetSelectedIndex(), -1);
}

TEST_F(MainWindowTest, DeletingMarkedRowsMovesTheRestUp) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    Command(w, CSampleMainWnd::kToolbarId, 0);  // select mode

    // Nothing marked: 删除 changes nothing.
    Command(w, CSampleMainWnd::kToolbarId, 2);
    EXPECT_EQ(w.List().GetItemCount(), 3);

    // Rows 0 and 1 marked through the list's tick boxes: both go, the
    // second after it moved up to index 0.
    for (int row = 0; row < 2; ++row) {
        // Rows are 60 high, so y = row * 60 + 30 is a row's middle, and x 20 falls on its tick
        // box.
        Tap(w.List(), 20, row * 60 + 30);
    }
    EXPECT_EQ(w.Collection()->IsItemMarked(0), 1);
    EXPECT_EQ(w.Collection()->IsItemMarked(1), 1);
    EXPECT_EQ(w.Collection()->IsItemMarked(2), 0);
    // 删除 asks first; 否 keeps the rows.
    KvDialogScript::AnswerMessageBox(2);
    TapSlot(w.Toolbar(), 2, 3);
    EXPECT_EQ(DialogTexts().back(), "删除选中的 2 项？");
    EXPECT_EQ(KvDialogScript::Log().back().buttons, 3);
    EXPECT_EQ(w.List().GetItemCount(), 3);
    KvDialogScript::AnswerMessageBox(1);
    TapSlot(w.Toolbar(), 2, 3);
    EXPECT_EQ(Rows(), std::vector<std::string>{"老王|1985年八月初八|老王生日"});
    // The editor stays in select mode after deleting.
    EXPECT_TRUE(w.IsSelectMode());

    // Leaving select mode and saving leaves the deleted records out.
    Command(w, CSampleMainWnd::kToolbarId, 0);
    // 2 declines the refresh question that a save asks when the widget is ready.
    KvDialogScript::AnswerMessageBox(2);
    Command(w, CSampleMainWnd::kToolbarId, 2);
    const std::string file = ReadList();
    EXPECT_EQ(file.find("阿明"), std::string::npos);
    EXPECT_EQ(file.find("小红"), std::string::npos);
    // Only the unmarked record is written back.
    EXPECT_NE(file.find("19850808|老王|老王生日\n"), std::string::npos);
}

TEST_F(MainWindowTest, MarksStayWithTheirRecordsAcrossSubCategories) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    Command(w, CSampleMainWnd::kCategoryBarId, 2);
    Command(w, CSampleMainWnd::kToolbarId, 0);
    Tap(w.List(), 20, 30);  // mark 周日打扫
    ASSERT_EQ(w.Collection()->IsItemMarked(0), 1);
    Command(w, CSampleMainWnd::kSubCategoryBarId, 1);
    // Index 0 now refers to another record. The mark belongs to the record, not to the row
    // position.
    EXPECT_EQ(w.Collection()->IsItemMarked(0), 0);  // 交房租 is not marked
    Command(w, CSampleMainWnd::kSubCategoryBarId, 0);
    EXPECT_EQ(w.Collection()->IsItemMarked(0), 1);
    // 返回 clears every mark, also those in other sub-categories: a later
    // 删除 must not remove rows the user abandoned.
    Command(w, CSampleMainWnd::kSubCategoryBarId, 1);
    Tap(w.List(), 20, 30);  // mark 交房租
    Command(w, CSampleMainWnd::kSubCategoryBarId, 0);
    // 返回 here clears both marks, including the one in sub-category 1.
    Command(w, CSampleMainWnd::kToolbarId, 0);
    EXPECT_EQ(w.Collection()->IsItemMarked(0), 0);
    Command(w, CSampleMainWnd::kToolbarId, 0);
    Command(w, CSampleMainWnd::kSubCategoryBarId, 1);
    EXPECT_EQ(w.Collection()->IsItemMarked(0), 0);
    // Nothing is marked and no answer is queued, so the one row stays.
    Command(w, CSampleMainWnd::kToolbarId, 2);  // nothing marked: no question, nothing deleted
    EXPECT_EQ(w.List().GetItemCount(), 1);
}

TEST_F(MainWindowTest, NewFestivalTakesItsKindFromTheCategory) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    const struct {
        int category, sub;
        int kind, reminderKind;
        const char* typeName;
    } kCases[] = {
        {0, 0, 1, 0, "农历生日"}, {0, 1, 2, 0, "公历生日"}, {1, 0, 3, 0, "农历节日"},
        {1, 1, 4, 0, "公历节日"}, {1, 2, 5, 0, "农历假日"}, {1, 3, 6, 0, "公历假日"},
        {2, 0, 7, 1, "周提醒"},   {2, 1, 7, 2, "月提醒"},   {2, 2, 7, 3, "倒计时"},
        {2, 3, 7, 4, "顺计时"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typeName);
        Command(w, CSampleMainWnd::kCategoryBarId, c.category);
        Command(w, CSampleMainWnd::kSubCategoryBarId, c.sub);
        int seenKind = -1, seenReminder = -1;
        std::string seenType, seenTitle;
        bool typeEnabled = false;
        KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [&](CKvWnd* d) {
            auto* e = static_cast<Ui_FestivalEdit*>(d);
            seenKind = e->Working().kind;
            seenReminder = e->Working().reminderKind;
            seenType = U8(e->TypeButton().GetText());
            seenTitle = U8(e->GetWindowTextW());
            typeEnabled = e->TypeButton().IsEnabled();
            // Ending the window with 2 leaves the store unchanged, as checked after the tap.
            e->EndModal(2);
        });
        // Counted per kind before the tap, so the check after it shows the cancelled window added
        // nothing.
        const unsigned before = w.Collection()->GetStore()->ListCount(c.kind);
        TapSlot(w.Toolbar(), 1, 3);
        EXPECT_EQ(seenKind, c.kind);
        EXPECT_EQ(seenReminder, c.reminderKind);
        EXPECT_EQ(seenType, c.typeName);
        EXPECT_EQ(seenTitle, "新增");
        EXPECT_TRUE(typeEnabled);
        EXPECT_EQ(w.Collection()->GetStore()->ListCount(c.kind), before);  // cancelled
    }
}

TEST_F(MainWindowTest, NewFestivalIsAddedShownAndSavedUnderItsSection) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    Command(w, CSampleMainWnd::kCategoryBarId, 1);
    Command(w, CSampleMainWnd::kSubCategoryBarId, 3);  // 公历假日
    KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [&](CKvWnd* d) {
        auto* e = static_cast<Ui_FestivalEdit*>(d);
        e->NameField().SetText(u"元旦");
        e->DetailField().SetText(u"放假一天");
        // A holiday starts without a year: the picker hides its year column.
        EXPECT_FALSE(e->YearTick().IsTicked());
        // The picker answer is queued before the date button opens the picker.
        KvDialogScript::AnswerPicker(1, 2011, 1, 1);
        Command(*e, Ui_FestivalEdit::kDateButtonId, 0);
        EXPECT_EQ(U8(e->DateButton().GetText()), "01月01日");
        // Toolbar button 2 of the edit window is 完成.
        Command(*e, Ui_FestivalEdit::kToolbarId, 2);
    });
    drawn_.clear();
    Command(w, CSampleMainWnd::kToolbarId, 1);
    // The self-closing notice is seen only as drawn text.
    EXPECT_TRUE(DrewText("新建节日完成"));
    EXPECT_EQ(Rows(), std::vector<std::string>{"元旦|01-01|放假一天"});

    KvDialogScript::AnswerMessageBox(2);
    Command(w, CSampleMainWnd::kToolbarId, 2);
    // With no year, the year digits are written as 0000, under the record's own section and before
    // the next one.
    EXPECT_NE(ReadList().find("#公历假日\n[SolarHoliday]\n00000101|元旦|放假一天\n#公历提醒\n"), std::string::npos)
        << ReadList();
}

TEST_F(MainWindowTest, RowTapChangesTheRecordInPlace) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    std::string title;
    bool typeEnabled = true;
    KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [&](CKvWnd* d) {
        auto* e = static_cast<Ui_FestivalEdit*>(d);
        title = U8(e->GetWindowTextW());
        typeEnabled = e->TypeButton().IsEnabled();
        e->DetailField().SetText(u"改过的");
        Command(*e, Ui_FestivalEdit::kToolbarId, 2);
    });
    drawn_.clear();
    // y 90 is the middle of row 1, and x 200 is past the tick box, so this opens the row instead
    // of marking it.
    Tap(w.List(), 200, 60 + 30);  // row 1
    EXPECT_EQ(title, "编辑");
    // When changing a record, the window title is 编辑 and its type cannot be changed.
    EXPECT_FALSE(typeEnabled);
    EXPECT_TRUE(DrewText("节日修改完成"));
    EXPECT_EQ(Rows()[1], "小红|1990年正月初一|改过的");

    // Taps in select mode open the edit window as well; 取消 changes nothing.
    Command(w, CSampleMainWnd::kToolbarId, 0);
    KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [&](CKvWnd* d) {
        auto* e = static_cast<Ui_FestivalEdit*>(d);
        e->NameField().SetText(u"别名");
        // Toolbar button 0 of the edit window is 取消.
        Command(*e, Ui_FestivalEdit::kToolbarId, 0);
    });
    RowTap(w, 0);
    // No answer is left over, so the tap in select mode did open the window.
    EXPECT_EQ(KvDialogScript::Pending(), 0u);
    EXPECT_EQ(Rows()[0], "阿明|1980年三月十六|阿明生日");
}

TEST_F(MainWindowTest, RowNotificationsOtherThanTapsAndRowsPastTheEndOpenNothing) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    // A mark change is a notification but not a tap. Row 3 is one past the end, and 0xFFFF is the
    // largest row a WORD can carry.
    RowTap(w, 0, KVLN_MARK_CHANGED);
    RowTap(w, 3);  // past the 3 rows
    RowTap(w, 0xFFFF);
    EXPECT_TRUE(KvDialogScript::Log().empty());
}

TEST_F(MainWindowTest, SaveAsksForTheRefreshOnlyWhenTheWidgetIsReady) {
    const struct {
        const char* name;
        WidgetKeySetup key;
        int answer;           // 0: no question expected
        int64_t refreshAfter;  // FestRefreshReq afterwards
    } kCases[] = {
        {"ready, yes", {}, 1, handshake::kRefreshRequestMarker},
        {"ready, no", {}, 2, 0},
        {"hidden", {.isHide = 1}, 0, 0},
        {"outdated", {.refreshValue = false}, 0, -1},
        {"bad value", {.refreshType = REG_SZ}, 0, -1},
        {"bad IsHide", {.hideType = REG_SZ}, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RestartWith(c.key);
        // In strict mode a start-up warning with no queued answer ends at once, so the test does
        // not stop here.
        CSampleMainWnd& w = OpenMain();  // a start-up warning ends unanswered
        // The log is cleared so that it holds only what the save asks.
        KvDialogScript::Reset();
        KvDialogScript::SetStrict(true);
        if (c.answer) KvDialogScript::AnswerMessageBox(c.answer);
        drawn_.clear();
        Command(w, CSampleMainWnd::kToolbarId, 2);
        if (c.answer) {
            EXPECT_EQ(DialogTexts(), std::vector<std::string>{"保存完毕，是否立即刷新农历桌面插件？"});
            EXPECT_EQ(KvDialogScript::Log()[0].buttons, 3);
            // When the refresh question is asked, the 保存完毕 notice is not drawn on its own.
            EXPECT_FALSE(DrewText("保存完毕"));
        } else {
            EXPECT_TRUE(DialogTexts().empty());
            EXPECT_TRUE(DrewText("保存完毕"));
        }
        EXPECT_EQ(RefreshValue(), c.refreshAfter);
        EXPECT_EQ(ToolbarTexts(w), "选择/新建/保存");
    }
}

TEST_F(MainWindowTest, SaveWithoutWidgetKeyShowsOnlyTheNotice) {
    WriteList(kSampleList);
    // Without the widget key, start-up shows an error and asks to quit.
    KvDialogScript::AnswerMessageBox(1);  // the start-up error
    CSampleMainWnd& w = OpenMain();
    // The quit request from that error is cleared before the save is tried.
    loop_->ResetQuit();
    KvDialogScript::Reset();
    KvDialogScript::SetStrict(true);
    drawn_.clear();
    Command(w, CSampleMainWnd::kToolbarId, 2);
    EXPECT_TRUE(KvDialogScript::Log().empty());
    EXPECT_TRUE(DrewText("保存完毕"));
}

TEST_F(MainWindowTest, FailedSaveSaysSoAndKeepsTheListForAnotherTry) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    const std::string before = ReadList();
    // The folder cannot take the temporary file: turn it read-only.
    std::filesystem::permissions(root_ + "/Widgets/Moonleaf", std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::owner_exec);
    // A process running as root ignores the mode bits. In that case the folder is made writable
    // again, and a fault hook fails the rename that replaces the file, with EIO.
    const bool canWrite = access((root_ + "/Widgets/Moonleaf").c_str(), W_OK) == 0;  // root ignores modes
    if (canWrite) {
        std::filesystem::permissions(root_ + "/Widgets/Moonleaf", std::filesystem::perms::owner_all);
        os::SetFaultHook([](os::FaultSite s, int64_t) { return s == os::FaultSite::ReplaceRename ? EIO : 0; });
    }
    KvDialogScript::AnswerMessageBox(1);
    Command(w, CSampleMainWnd::kToolbarId, 2);
    // The hook and the permissions are restored before the checks, so the second save can succeed
    // and the folder can be removed afterwards.
    os::SetFaultHook({});
    std::filesystem::permissions(root_ + "/Widgets/Moonleaf", std::filesystem::perms::owner_all);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"保存失败"});
    EXPECT_EQ(ReadList(), before);
    // A failed save leaves FestRefreshReq at 0, as it was.
    EXPECT_EQ(RefreshValue(), 0);
    EXPECT_EQ(w.List().GetItemCount(), 3);

    // The second try succeeds with the same records.
    KvDialogScript::AnswerMessageBox(2);
    Command(w, CSampleMainWnd::kToolbarId, 2);
    EXPECT_EQ(DialogTexts().back(), "保存完毕，是否立即刷新农历桌面插件？");
    EXPECT_NE(ReadList().find("19800316|阿明|阿明生日\n"), std::string::npos);
}

// A list file that is a link leading out of the device root is read, but a
// save never replaces the file outside: it fails, says so and logs the link.
TEST_F(MainWindowTest, SaveThroughALinkOutOfTheRootIsRefused) {
    WriteList(kSampleList);
    ReadyWidget();
    const std::string list = root_ + "/Widgets/Moonleaf/sys_festivals.txt";
    const std::string outside = root_ + "-outside.txt";
    std::filesystem::rename(list, outside);
    // The list path inside the root becomes a link to a file beside the root.
    std::filesystem::create_symlink(outside, list);
    const auto bytes = [&] {
        std::ifstream in(outside, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    CSampleMainWnd& w = OpenMain();
    // Reading through the link works: all three lunar birthdays are loaded.
    EXPECT_EQ(w.List().GetItemCount(), 3);
    KvDialogScript::AnswerMessageBox(1);
    // The refusal is logged on stderr, and that output is captured for an exact comparison.
    testing::internal::CaptureStderr();
    Command(w, CSampleMainWnd::kToolbarId, 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Brimwell: festival list not saved: " + list + ": symbolic link leading out of the device root\n");
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"保存失败"});
    // The file behind the link is byte for byte as it was.
    EXPECT_EQ(bytes(), before);
    // The outside file lies beside the device root rather than in it, so the test removes it
    // itself.
    std::filesystem::remove(outside);
}

TEST_F(MainWindowTest, CollectionAnswersEverySlotTheListAsksFor) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    FestivalItemCollection* c = w.Collection();
    ASSERT_EQ(c->GetItemCount(), 3);
    ImagingHelper* first = c->GetItemImage(0);
    ImagingHelper* second = c->GetItemImage2(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->IsLoaded());
    // Every row answers with the same two image objects.
    EXPECT_EQ(c->GetItemImage(2), first);  // the same pictures on every row
    EXPECT_EQ(c->GetItemImage2(2), second);
    EXPECT_EQ(c->GetItemImagePressed(0), nullptr);
    EXPECT_EQ(c->GetItemImage2Pressed(0), nullptr);
    EXPECT_EQ(U8(c->GetItemExtraText(0)), "");
    EXPECT_EQ(c->GetItemHeight(0), 60);
    EXPECT_EQ(c->IsItemMarkable(1), 1);
    EXPECT_EQ(c->GetItemIndent(1), 0);
    // Rows outside the view answer empty and ignore changes.
    for (int row : {-1, 3, 1 << 20}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(U8(c->GetItemTitle(row)), "");
        EXPECT_EQ(U8(c->GetItemText(row)), "");
        EXPECT_EQ(U8(c->GetItemDateText(row)), "");
        EXPECT_EQ(c->IsItemMarked(row), 0);
        c->SetItemMarked(row, 1);
        c->DeleteItem(row);
    }
    EXPECT_EQ(c->GetItemCount(), 3);

    // A code outside the table keeps the view and reports no kind.
    c->SetFilterCode(2);
    EXPECT_EQ(c->GetCurrentKind(), 0);
    EXPECT_EQ(c->GetItemCount(), 3);
    EXPECT_EQ(c->ApplyFilter(), 0);
    // Code 33 selects kind 7 and shows the one monthly reminder.
    c->SetFilterCode(33);
    EXPECT_EQ(c->GetCurrentKind(), 7);
    EXPECT_EQ(Rows(), std::vector<std::string>{"月提醒|每月15号|交房租"});
}

TEST_F(MainWindowTest, NewFestivalsOfEveryTypeAreSavedUnderTheirSections) {
    // Starting from an empty list file, the save below writes every section heading itself.
    WriteList("");
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    const struct {
        int category, sub;
        const char16_t* name;  // null: a reminder (no name)
        // For the one-column pickers the index is 0-based, and what is stored is 1 more: index 4
        // is saved as 5, and index 30 as 31.
        int pickIndex;         // one-column pickers; -1: a date
        int y, m, d;
    } kCases[] = {
        {0, 0, u"阿明", -1, 1980, 3, 16}, {0, 1, u"妈妈", -1, 1985, 3, 8},
        {1, 0, u"中秋", -1, 2000, 8, 15}, {1, 1, u"国庆", -1, 2000, 10, 1},
        {1, 2, u"除夕", -1, 2000, 12, 30}, {1, 3, u"元旦", -1, 2000, 1, 1},
        {2, 0, nullptr, 4, 0, 0, 0},       {2, 1, nullptr, 30, 0, 0, 0},
        {2, 2, nullptr, -1, 2010, 10, 1},  {2, 3, nullptr, -1, 2009, 1, 2},
    };
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(n);
        Command(w, CSampleMainWnd::kCategoryBarId, c.category);
        Command(w, CSampleMainWnd::kSubCategoryBarId, c.sub);
        KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [&](CKvWnd* d) {
            auto* e = static_cast<Ui_FestivalEdit*>(d);
            if (c.name) e->NameField().SetText(c.name);
            // The detail is "详情" followed by the digit u'0' + n. This holds only while there are
            // at most ten cases.
            e->DetailField().SetText((u"详情" + std::u16string(1, u'0' + n)).c_str());
            if (c.pickIndex >= 0) KvDialogScript::AnswerPickerIndex(1, c.pickIndex);
            else KvDialogScript::AnswerPicker(1, c.y, c.m, c.d);
            Command(*e, Ui_FestivalEdit::kDateButtonId, 0);
            Command(*e, Ui_FestivalEdit::kToolbarId, 2);
        });
        Command(w, CSampleMainWnd::kToolbarId, 1);
        // The list started empty, so each sub-category holds just the one record added to it.
        EXPECT_EQ(w.List().GetItemCount(), 1);
        ++n;
    }
    KvDialogScript::AnswerMessageBox(2);
    Command(w, CSampleMainWnd::kToolbarId, 2);
    // Festivals and holidays start without the tick: no year is stored.
    EXPECT_EQ(ReadList(),
              "#农历生日\n[LunarBirth]\n19800316|阿明|详情0\n"
              "#公历生日\n[SolarBirth]\n19850308|妈妈|详情1\n"
              "#农历节日\n[Lunar]\n00000815|中秋|详情2\n"
              "#公历节日\n[Solar]\n00001001|国庆|详情3\n"
              "#农历假日\n[LunarHoliday]\n00001230|除夕|详情4\n"
              "#公历假日\n[SolarHoliday]\n00000101|元旦|详情5\n"
              "#公历提醒\n[SolarRemind]\n5|每周|详情6\n31|每月|详情7\n20101001|倒计|详情8\n20090102|顺计|详情9\n");
}
