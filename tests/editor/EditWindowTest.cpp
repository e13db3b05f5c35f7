// The edit window: layout, the type menu, the tick box, the date picker in
// its modes, the checks of 完成 in order, and the working copy that keeps
// the record untouched on 取消.
#include <functional>

#include "editor/Ui_FestivalEdit.h"
#include "platform/kv/controls/KvSetDaily.h"
#include "tests/editor/EditorTestUtil.h"
#include "tests/festivals/TestFiles.h"

using namespace edtest;

namespace {

// Each test drives a real Ui_FestivalEdit modal loop through queued dialog answers. The window's
// callback runs inside that loop, so every check on the window happens before Edit returns.
class EditWindowTest : public EditorTest {
protected:
    // Runs the edit window over `record`; `act` drives it inside its loop.
    int Edit(FestivalRecord* record, bool isNew, std::function<void(Ui_FestivalEdit&)> act) {
        // Set by the callback so a window that never opened fails the test instead of passing
        // silently.
        bool ran = false;
        // Queued before the window exists; the script hands over the window of this class name
        // once its modal loop starts.
        KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [&](CKvWnd* d) {
            ran = true;
            act(*static_cast<Ui_FestivalEdit*>(d));
        });
        Ui_FestivalEdit edit;
        // New and existing records open through different entry points, which set different titles
        // (新增 or 编辑). The result is 1 after 完成 and 2 after 取消, as the tests below expect.
        const int result = isNew ? edit.EditNew(record, nullptr) : edit.EditExisting(record, nullptr);
        EXPECT_TRUE(ran);
        EXPECT_EQ(KvDialogScript::Pending(), 0u);  // every queued answer was used
        return result;
    }
    // Reorders MakeRecord's arguments so the reminder kind sits next to the kind in the case
    // tables.
    static FestivalRecord Record(int kind, int reminderKind, int y, int m, int d, const char16_t* name,
                                 const char16_t* detail) {
        return festtest::MakeRecord(kind, y, m, d, name, detail, reminderKind);
    }
    // Packs every field a test compares into one line, "kind/reminderKind y-m-d name detail
    // sSelected dDeleted". A null name or detail prints as (null), so one string equality covers
    // them all.
    static std::string Describe(const FestivalRecord& r) {
        return std::to_string(r.kind) + "/" + std::to_string(r.reminderKind) + " " + std::to_string(r.year) + "-" +
               std::to_string(r.month) + "-" + std::to_string(r.day) + " " + U8(r.name.Get()) + " " +
               U8(r.detail.Get()) + " s" + std::to_string(r.selected) + " d" + std::to_string(r.deleted);
    }
    // `r` saved as the only entry of the list file and read back by a new store.
    struct SavedRecord {
        std::string error;  // the step that failed, "" when none did
        std::string name, detail;
    };
    // Round-trips one record through the list file. A fresh store saves it to the default path and
    // a second store loads it back, filtered by the record's kind. The error string names the
    // first step that failed, so a failure says where the round trip broke.
    static SavedRecord SaveAlone(FestivalRecord& r) {
        FestivalStore store;
        if (!store.AddCopy(&r)) return {"AddCopy", {}, {}};
        if (!store.SaveDefault()) return {"SaveDefault", {}, {}};
        FestivalStore reread;
        if (!reread.LoadDefault()) return {"LoadDefault", {}, {}};
        reread.ViewKind(r.kind, 0);
        // Exactly one entry is expected, because the saved file held nothing else.
        if (reread.ViewCount() != 1u) return {"read back " + std::to_string(reread.ViewCount()) + " entries", {}, {}};
        return {"", U8(reread.ViewAt(0)->name.Get()), U8(reread.ViewAt(0)->detail.Get())};
    }
    // Toolbar button 2 is 完成 and button 0 is 取消, the two texts checked in LayoutAndTitles.
    void Done(Ui_FestivalEdit& e) { Command(e, Ui_FestivalEdit::kToolbarId, 2); }
    void Cancel(Ui_FestivalEdit& e) { Command(e, Ui_FestivalEdit::kToolbarId, 0); }
};

// The rows sit 66 pixels apart (y 0, 66, 132, 198), each 51 high, with the 70-pixel toolbar at the
// bottom. Opened over an existing count-down record, the type and name controls are disabled and
// the year tick is hidden, because reminders carry no name.
TEST_F(EditWindowTest, LayoutAndTitles) {
    FestivalRecord r = Record(SolarRemind, CountDown, 2010, 10, 1, nullptr, u"旅行");
    Edit(&r, false, [&](Ui_FestivalEdit& e) {
        const int w = e.GetWidth(), h = e.GetHeight();
        ExpectPlacements({
            {&e.TypeButton(), 101, 110, 0, w - 120, 51},
            {&e.NameField(), 104, 0, 66, w, 51},
            {&e.DetailField(), 105, 0, 132, w, 51},
            {&e.DateButton(), 102, 100, 198, w - 250, 51},
            {&e.YearTick(), 103, w - 140, 198, 140, 51},
            {&e.Toolbar(), 108, 0, h - 70, w, 70},
        });
        EXPECT_EQ(U8(e.GetWindowTextW()), "编辑");
        EXPECT_EQ(U8(e.GetWindowClassName()), "Ui_FestivalEdit");
        EXPECT_EQ(U8(e.TypeButton().GetText()), "倒计时");
        EXPECT_FALSE(e.TypeButton().IsEnabled());
        EXPECT_FALSE(e.NameField().IsEnabled());
        EXPECT_FALSE(e.YearTick().IsVisible());
        EXPECT_EQ(U8(e.DateButton().GetText()), "2010年10月01日");
        EXPECT_EQ(U8(e.DetailField().GetText()), "旅行");
        EXPECT_EQ(e.NameField().GetMaxChars(), 6);
        EXPECT_EQ(e.DetailField().GetMaxChars(), 40);
        EXPECT_EQ(U8(e.Toolbar().GetButtonText(0)), "取消");
        EXPECT_EQ(U8(e.Toolbar().GetButtonText(2)), "完成");
        EXPECT_FALSE(e.Toolbar().IsButtonShown(1));
        Cancel(e);
    });
}

// The year tick appears only for named kinds. It is ticked whenever the stored year is nonzero,
// and always for birthdays, whose tick is also disabled. A reminder's date text follows its own
// form: weekday 7 gives 每周日 and month day 31 gives 每月31号.
TEST_F(EditWindowTest, ShownTextsPerKind) {
    const struct {
        FestivalRecord record;
        const char* type;
        const char* date;
        bool tickShown, ticked, tickEnabled, nameEnabled;
    } kCases[] = {
        {Record(LunarBirth, 0, 1980, 3, 16, u"阿明", u"d"), "农历生日", "1980年三月十六", true, true, false, true},
        // A birthday without a year (hand-edited file): ticked all the same.
        {Record(SolarBirth, 0, 0, 3, 8, u"妈妈", u"d"), "公历生日", "03月08日", true, true, false, true},
        {Record(Lunar, 0, 0, 8, 15, u"中秋", u"d"), "农历节日", "八月十五", true, false, true, true},
        {Record(SolarHoliday, 0, 2011, 1, 1, u"元旦", u"d"), "公历假日", "2011年01月01日", true, true, true, true},
        {Record(SolarRemind, Weekly, 7, 0, 0, nullptr, u"d"), "周提醒", "每周日", false, false, true, false},
        {Record(SolarRemind, Monthly, 31, 0, 0, nullptr, u"d"), "月提醒", "每月31号", false, false, true, false},
        {Record(SolarRemind, CountUp, 2009, 1, 2, nullptr, u"d"), "顺计时", "2009年01月02日", false, false, true, false},
    };
    // Each case copies its record, so Cancel's promise of leaving the record alone is not tested
    // here, only the texts shown.
    for (auto& c : kCases) {
        SCOPED_TRACE(c.type);
        FestivalRecord r = c.record;
        Edit(&r, false, [&](Ui_FestivalEdit& e) {
            EXPECT_EQ(U8(e.TypeButton().GetText()), c.type);
            EXPECT_EQ(U8(e.DateButton().GetText()), c.date);
            EXPECT_EQ(e.YearTick().IsVisible(), c.tickShown);
            // Tick and enabled state are read only when the tick is shown, since a hidden tick's
            // state has no meaning here.
            if (c.tickShown) {
                EXPECT_EQ(e.YearTick().IsTicked(), c.ticked);
                EXPECT_EQ(e.YearTick().IsEnabled(), c.tickEnabled);
            }
            EXPECT_EQ(e.NameField().IsEnabled(), c.nameEnabled);
            Cancel(e);
        });
    }
}

// Menu item numbers follow the type order: item 1 is 公历生日, item 3 is 公历节日 and item 6 is 周提醒. Item
// -1 is a dismissal. Each pass through the menu empties the date, even when the kind stays.
TEST_F(EditWindowTest, TypeMenuClearsTheDateEvenWhenDismissedAndSwitchesTheNameField) {
    FestivalRecord r = Record(LunarBirth, 0, 0, 0, 0, nullptr, nullptr);
    const int result = Edit(&r, true, [&](Ui_FestivalEdit& e) {
        EXPECT_EQ(U8(e.GetWindowTextW()), "新增");
        EXPECT_EQ(e.DateButton().GetTextLength(), 0);  // no date yet
        e.NameField().SetText(u"阿明");
        KvDialogScript::AnswerPicker(1, 1980, 3, 16);
        Command(e, Ui_FestivalEdit::kDateButtonId, 0);
        EXPECT_EQ(U8(e.DateButton().GetText()), "1980年三月十六");

        // Dismissed: the kind stays, the date goes.
        KvDialogScript::AnswerMenuItem(-1);
        Command(e, Ui_FestivalEdit::kTypeButtonId, 0);
        EXPECT_EQ(e.Working().kind, LunarBirth);
        EXPECT_EQ(U8(e.TypeButton().GetText()), "农历生日");
        EXPECT_EQ(e.DateButton().GetTextLength(), 0);
        EXPECT_EQ(e.Working().year + e.Working().month + e.Working().day, 0);
        EXPECT_EQ(U8(e.NameField().GetText()), "阿明");

        // To a reminder: the name field is emptied and disabled, no tick box.
        KvDialogScript::AnswerMenuItem(6);  // 周提醒
        Command(e, Ui_FestivalEdit::kTypeButtonId, 0);
        EXPECT_EQ(e.Working().kind, SolarRemind);
        EXPECT_EQ(e.Working().reminderKind, Weekly);
        EXPECT_EQ(U8(e.TypeButton().GetText()), "周提醒");
        EXPECT_FALSE(e.NameField().IsEnabled());
        EXPECT_EQ(e.NameField().GetTextLength(), 0);
        EXPECT_FALSE(e.YearTick().IsVisible());

        // Back to a festival: the name field is enabled again (and empty),
        // the tick box shown and enabled.
        KvDialogScript::AnswerMenuItem(3);  // 公历节日
        Command(e, Ui_FestivalEdit::kTypeButtonId, 0);
        EXPECT_EQ(e.Working().kind, Solar);
        EXPECT_TRUE(e.NameField().IsEnabled());
        EXPECT_EQ(e.NameField().GetTextLength(), 0);
        EXPECT_TRUE(e.YearTick().IsVisible());
        EXPECT_TRUE(e.YearTick().IsEnabled());

        // To a birthday: ticked and disabled.
        KvDialogScript::AnswerMenuItem(1);
        Command(e, Ui_FestivalEdit::kTypeButtonId, 0);
        EXPECT_EQ(e.Working().kind, SolarBirth);
        EXPECT_TRUE(e.YearTick().IsTicked());
        EXPECT_FALSE(e.YearTick().IsEnabled());
        Cancel(e);
    });
    // 取消 returns 2. All changes were made on the working copy, so the record still describes the
    // blank new birthday it started as.
    EXPECT_EQ(result, 2);
    // The menu's title and items as offered.
    EXPECT_EQ(Describe(r), "1/0 0-0-0 (null) (null) s0 d0");
}

// The tick controls only what is shown until 完成. The year 2010 survives an untick and reappears
// when the box is ticked again. The last untick before 完成 makes the stored year 0, giving "4/0
// 0-10-1".
TEST_F(EditWindowTest, FestivalWithoutTickIsStoredWithoutYearAndTheTextFollowsTheTick) {
    FestivalRecord r = Record(Solar, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_EQ(Edit(&r, true, [&](Ui_FestivalEdit& e) {
        EXPECT_FALSE(e.YearTick().IsTicked());
        Command(e, Ui_FestivalEdit::kYearTickId, 0);
        ASSERT_TRUE(e.YearTick().IsTicked());
        KvDialogScript::AnswerPicker(1, 2010, 10, 1);  // dated: the year is picked
        Command(e, Ui_FestivalEdit::kDateButtonId, 0);
        EXPECT_EQ(U8(e.DateButton().GetText()), "2010年10月01日");
        Command(e, Ui_FestivalEdit::kYearTickId, 0);
        EXPECT_FALSE(e.YearTick().IsTicked());
        EXPECT_EQ(U8(e.DateButton().GetText()), "10月01日");  // at once, without its year
        Command(e, Ui_FestivalEdit::kYearTickId, 0);
        EXPECT_EQ(U8(e.DateButton().GetText()), "2010年10月01日");
        Command(e, Ui_FestivalEdit::kYearTickId, 0);
        e.NameField().SetText(u"国庆");
        e.DetailField().SetText(u"国庆节");
        Done(e);
    }), 1);
    EXPECT_EQ(Describe(r), "4/0 0-10-1 国庆 国庆节 s0 d0");

    // A birthday's tick box cannot be cleared: the year is always stored.
    FestivalRecord b = Record(SolarBirth, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_EQ(Edit(&b, true, [&](Ui_FestivalEdit& e) {
        EXPECT_TRUE(e.YearTick().IsTicked());
        EXPECT_FALSE(e.YearTick().IsEnabled());
        // Tap goes through the control's own input path, unlike Command, so the disabled state is
        // actually exercised.
        Tap(e.YearTick());  // disabled: no effect
        EXPECT_TRUE(e.YearTick().IsTicked());
        KvDialogScript::AnswerPicker(1, 1985, 3, 8);
        Command(e, Ui_FestivalEdit::kDateButtonId, 0);
        e.NameField().SetText(u"妈妈");
        e.DetailField().SetText(u"生日");
        Done(e);
    }), 1);
    EXPECT_EQ(Describe(b), "2/0 1985-3-8 妈妈 生日 s0 d0");
}

// Each press of 完成 shows only the first unmet check and keeps the window modal. The date is
// checked before the detail, and a weekly reminder skips the name check.
TEST_F(EditWindowTest, ChecksComeInOrderOneAtATime) {
    FestivalRecord r = Record(SolarRemind, Weekly, 0, 0, 0, nullptr, nullptr);
    const int result = Edit(&r, true, [&](Ui_FestivalEdit& e) {
        EXPECT_FALSE(e.NameField().IsEnabled());
        EXPECT_EQ(e.NameField().GetTextLength(), 0);
        // Cleared before each 完成 so that DrewText sees only the notice this press produced.
        drawn_.clear();
        Done(e);
        EXPECT_TRUE(DrewText("请选择时间"));
        EXPECT_TRUE(e.IsInModal());

        // Picker index 6 is Sunday and is stored as weekday 7, which is why the record reads "7/1
        // 7-0-0": the weekday lives in the year field.
        KvDialogScript::AnswerPickerIndex(1, 6);  // Sunday
        Command(e, Ui_FestivalEdit::kDateButtonId, 0);
        EXPECT_EQ(U8(e.DateButton().GetText()), "每周日");
        drawn_.clear();
        Done(e);
        // The second press must draw 请输入详情 and must not draw the date notice again, since the date
        // is now set.
        const std::vector<std::string> texts = TakeDrawnTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "请输入详情"), texts.end());
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "请选择时间"), texts.end());

        e.DetailField().SetText(u"打扫");
        Done(e);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Describe(r), "7/1 7-0-0 (null) 打扫 s0 d0");

    // Kinds with a name: the name is checked after the date, before the detail.
    FestivalRecord b = Record(LunarBirth, 0, 0, 0, 0, nullptr, nullptr);
    Edit(&b, true, [&](Ui_FestivalEdit& e) {
        KvDialogScript::AnswerPicker(1, 1980, 3, 16);
        Command(e, Ui_FestivalEdit::kDateButtonId, 0);
        drawn_.clear();
        Done(e);
        EXPECT_TRUE(DrewText("请输入名称"));
        Cancel(e);
    });
}

// The name, detail, date and tick are all changed before 取消. Describe must come out identical,
// including selected=1.
TEST_F(EditWindowTest, CancelLeavesTheRecordAsItWas) {
    FestivalRecord r = Record(Lunar, 0, 2001, 8, 15, u"中秋", u"中秋节");
    r.selected = 1;
    const std::string before = Describe(r);
    EXPECT_EQ(Edit(&r, false, [&](Ui_FestivalEdit& e) {
        e.NameField().SetText(u"改名");
        e.DetailField().SetText(u"改详情");
        KvDialogScript::AnswerPicker(1, 2020, 1, 2);
        Command(e, Ui_FestivalEdit::kDateButtonId, 0);
        Command(e, Ui_FestivalEdit::kYearTickId, 0);
        Cancel(e);
    }), 2);
    EXPECT_EQ(Describe(r), before);

    // 完成 writes everything back, the marks included.
    EXPECT_EQ(Edit(&r, false, [&](Ui_FestivalEdit& e) {
        e.DetailField().SetText(u"改详情");
        Done(e);
    }), 1);
    EXPECT_EQ(Describe(r), "3/0 2001-8-15 中秋 改详情 s1 d0");
}

// Seen starts at impossible values (-1 widths, index -2), so a column or value the picker never
// reported stays distinguishable from a reported 0.
TEST_F(EditWindowTest, PickerModesAndStartValues) {
    struct Seen {
        int columns = 0;
        int widths[3] = {-1, -1, -1};
        int year = 0, month = 0, day = 0, index = -2;
    };
    const struct {
        const char* name;
        FestivalRecord record;
        bool tick;  // toggle the tick box before picking
        Seen want;
    } kCases[] = {
        // No date yet: the picker starts at today (the virtual clock).
        // Lunar kinds start at today's lunar date: 2010 正月初一.
        {"new birthday", Record(LunarBirth, 0, 0, 0, 0, nullptr, nullptr), false, {3, {140, 140, 140}, 2010, 1, 1}},
        {"new festival", Record(Solar, 0, 0, 0, 0, nullptr, nullptr), false, {3, {0, 210, 210}, 2010, 2, 14}},
        {"stored date", Record(SolarHoliday, 0, 1999, 12, 31, u"n", u"d"), false, {3, {140, 140, 140}, 1999, 12, 31}},
        {"ticked festival", Record(Lunar, 0, 0, 0, 0, nullptr, nullptr), true, {3, {140, 140, 140}, 2010, 1, 1}},
        {"count-down", Record(SolarRemind, CountDown, 2012, 2, 29, nullptr, u"d"), false,
         {3, {140, 140, 140}, 2012, 2, 29}},
        {"weekly", Record(SolarRemind, Weekly, 3, 0, 0, nullptr, u"d"), false, {1, {420, -1, -1}, 0, 0, 0, 2}},
        {"monthly", Record(SolarRemind, Monthly, 31, 0, 0, nullptr, u"d"), false, {1, {420, -1, -1}, 0, 0, 0, 30}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FestivalRecord r = c.record;
        Seen seen;
        Edit(&r, false, [&](Ui_FestivalEdit& e) {
            if (c.tick) Command(e, Ui_FestivalEdit::kYearTickId, 0);
            // Queued inside the edit window's loop, just before the date button opens the picker.
            // The callback reads the picker's model and dismisses it with 2.
            KvDialogScript::AnswerWindow(u"KvSetDaily", [&](CKvWnd* d) {
                auto* p = static_cast<KvSetDaily*>(d);
                seen.columns = p->Model().ColumnCount();
                for (int i = 0; i < seen.columns; ++i) seen.widths[i] = p->Model().ColumnWidth(i);
                // Three-column pickers report a date and one-column pickers report a list index.
                // Weekday 3 gives index 2 and month day 31 gives index 30, so index = stored value
                // − 1.
                if (seen.columns == 3) {
                    seen.year = p->GetYear();
                    seen.month = p->GetMonth();
                    seen.day = p->GetDay();
                } else {
                    seen.index = p->GetSelectedIndex();
                }
                p->EndModal(2);
            });
            Command(e, Ui_FestivalEdit::kDateButtonId, 0);
            Cancel(e);
        });
        // Dated pickers use three 140-wide columns. The month-day picker of an unticked festival
        // hides its year column at width 0 and splits 420 into 210 + 210. Single-column pickers
        // take all 420.
        EXPECT_EQ(seen.columns, c.want.columns);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(seen.widths[i], c.want.widths[i]) << i;
        EXPECT_EQ(seen.year, c.want.year);
        EXPECT_EQ(seen.month, c.want.month);
        EXPECT_EQ(seen.day, c.want.day);
        if (c.want.columns == 1) {
            EXPECT_EQ(seen.index, c.want.index);
        }
    }
}

// Picker answer 2 dismisses, as EndModal(2) does in PickerModesAndStartValues. The date text and
// the working year stay 1985, and 完成 then writes back the unchanged record.
TEST_F(EditWindowTest, DismissedPickerChangesNothing) {
    FestivalRecord r = Record(SolarBirth, 0, 1985, 3, 8, u"妈妈", u"生日");
    Edit(&r, false, [&](Ui_FestivalEdit& e) {
        KvDialogScript::AnswerPicker(2, 2000, 1, 1);
        Command(e, Ui_FestivalEdit::kDateButtonId, 0);
        EXPECT_EQ(U8(e.DateButton().GetText()), "1985年03月08日");
        EXPECT_EQ(e.Working().year, 1985);
        Done(e);
    });
    EXPECT_EQ(Describe(r), "2/0 1985-3-8 妈妈 生日 s0 d0");
}

// The name 😀龘𠀀ab€ is 6 characters in 8 UTF-16 units, and 多余 falls past the cut. The detail 详情𝄞 is
// 3 characters in 4 units. Adding emoji two units at a time until size reaches 77 stops at 78
// units, which is 37 emoji and 40 characters.
TEST_F(EditWindowTest, FieldsAtTheirLimitsWithCharactersOutsideGbkSurviveSaveAndReload) {
    // Typed text is cut at 6 and 40 characters; an emoji (outside GBK, two
    // UTF-16 units) counts as one character and is never split.
    const std::u16string name = u"😀龘𠀀ab€";                 // 6 characters
    std::u16string detail = u"详情𝄞";
    while (kv::text::ToUtf8(detail).size() < 200) detail += u"😀";  // well past 40 characters
    FestivalRecord r = Record(LunarBirth, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_EQ(Edit(&r, true, [&](Ui_FestivalEdit& e) {
        // OnChar feeds the text as typed input, the path on which the character limits apply.
        e.NameField().OnChar((name + u"多余").c_str());
        e.DetailField().OnChar(detail.c_str());
        KvDialogScript::AnswerPicker(1, 1980, 3, 16);
        Command(e, Ui_FestivalEdit::kDateButtonId, 0);
        Done(e);
    }), 1);
    EXPECT_EQ(U8(r.name.Get()), U8(name));
    std::u16string detail40 = u"详情𝄞";
    while (detail40.size() < 3 + 2 * 37) detail40 += u"😀";
    EXPECT_EQ(U8(r.detail.Get()), U8(detail40));

    // Saving and reloading must return the same UTF-8 text, so characters outside GBK survive the
    // list file.
    const SavedRecord back = SaveAlone(r);
    ASSERT_EQ(back.error, "");
    EXPECT_EQ(back.name, U8(name));
    EXPECT_EQ(back.detail, U8(detail40));
}

// The name's bar comes back as the full-width ｜ and its line break as a space. The detail keeps
// its "|", and "\r\n" becomes two spaces, one for each character.
TEST_F(EditWindowTest, SeparatorsAndLineBreaksCannotSplitTheSavedLine) {
    // A "|" in a name would end the name field in the list file and a line
    // break would end the record's line: both are stored as harmless text.
    FestivalRecord r = Record(LunarBirth, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_EQ(Edit(&r, true, [&](Ui_FestivalEdit& e) {
        e.NameField().SetText(u"A|B\nC");
        e.DetailField().SetText(u"x|y\r\nz");
        KvDialogScript::AnswerPicker(1, 1980, 3, 16);
        Command(e, Ui_FestivalEdit::kDateButtonId, 0);
        Done(e);
    }), 1);
    const SavedRecord back = SaveAlone(r);
    ASSERT_EQ(back.error, "");
    EXPECT_EQ(back.name, "A｜B C");
    EXPECT_EQ(back.detail, "x|y  z");  // the detail keeps its "|"
}

}  // namespace
