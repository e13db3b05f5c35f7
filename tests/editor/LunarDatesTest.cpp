// Lunar dates picked as lunar dates: the lunar picker's years, months (leap
// month in place) and days, the month-and-day pickers without a year, and
// the words the edit window shows.
#include "tests/editor/EditorTestUtil.h"

#include "calendar/LunarTables.h"
#include "editor/Ui_FestivalEdit.h"
#include "editor/model/PickerCalendars.h"
#include "platform/kv/controls/KvSetDaily.h"

using namespace edtest;

namespace {

// Tests that build a lone edit window with no main window open, and drive it and its date picker
// through scripted dialog answers.
class LunarDatesTest : public EditorTest {
protected:
    // Runs a new record of `kind` in the edit window; `act` drives it, then
    // it is cancelled.
    void EditNew(int32_t kind, const std::function<void(Ui_FestivalEdit&)>& act) {
        // The record only carries a kind; the edit window picks its date style (lunar or solar,
        // with or without a year) from it.
        FestivalRecord r;
        r.kind = kind;
        Ui_FestivalEdit edit;
        // The answer must be registered before EditNew runs, because EditNew runs the window
        // modally and strict mode ends an unanswered window at once.
        KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [&](CKvWnd* d) {
            auto* e = static_cast<Ui_FestivalEdit*>(d);
            act(*e);
            // This runs even when a failed ASSERT inside `act` has returned early from `act`, so
            // the modal run always ends.
            e->EndModal(2);
        });
        // Returns only after the scripted answer has run, so every expectation inside `act` has
        // been checked by then.
        edit.EditNew(&r, nullptr);
    }
    // Opens the date picker; `look` sees it, then it is confirmed.
    void Pick(Ui_FestivalEdit& e, const std::function<void(KvSetDaily&)>& look) {
        KvDialogScript::AnswerWindow(u"KvSetDaily", [&](CKvWnd* d) {
            auto* p = static_cast<KvSetDaily*>(d);
            look(*p);
            // Confirming hands the picked position back to the edit window, which the tests then
            // read from Working() and the date button.
            p->Answer(1);
        });
        Command(e, Ui_FestivalEdit::kDateButtonId, 0);
    }
    // A lunar year whose second month has `days` days.
    static int YearWithSecondMonthOf(int days) {
        // Returns the first year from 2000 on whose ordinary second month has `days` days, or 0
        // when none does up to kLastYear. The month is looked up through PositionOf because a leap
        // month earlier in the year shifts the columns.
        const editor::LunarPickerCalendar c(true);
        for (int y = 2000; y <= calendar::kLastYear; ++y)
            if (c.DayCount(y, c.PositionOf(y, 2, false)) == days) return y;
        return 0;
    }
};

}  // namespace

TEST_F(LunarDatesTest, LeapMonthIsOfferedInPlaceAndStoredAsItsNumber) {
    EditNew(LunarBirth, [&](Ui_FestivalEdit& e) {
        Pick(e, [](KvSetDaily& p) {
            // TurnTo takes a 1-based position in the month column, so position 5 in 2020 is the
            // fifth entry (index 4), the leap fourth month.
            p.TurnTo(2020, 5, 1);  // the fifth month of 2020
            // Thirteen entries, because the leap month sits in place after the fourth month.
            EXPECT_EQ(p.Model().Column(1).Count(), 13);
            EXPECT_EQ(U8(p.Model().EntryText(1, 3)), "四月");
            EXPECT_EQ(U8(p.Model().EntryText(1, 4)), "闰四月");
            // Year entries are indexed from kFirstYear.
            EXPECT_EQ(U8(p.Model().EntryText(0, 2020 - calendar::kFirstYear)), "2020庚子鼠");
            EXPECT_EQ(U8(p.HeaderText()), "2020年闰四月初一");
            EXPECT_EQ(U8(p.NoteText()), "公历2020年5月23日，闰月按四月保存");
            EXPECT_EQ(p.Model().Column(2).Count(), 29);
            EXPECT_EQ(U8(p.Model().EntryText(2, 28)), "廿九");
        });
        EXPECT_EQ(e.Working().year, 2020);
        // The leap month is stored as plain 4, and the button text drops the leap mark.
        EXPECT_EQ(e.Working().month, 4);
        EXPECT_EQ(e.Working().day, 1);
        EXPECT_EQ(U8(e.DateButton().GetText()), "2020年四月初一");
    });
}

TEST_F(LunarDatesTest, SecondMonthOffersItsThirtiethOnlyWhenItHasOne) {
    const int longYear = YearWithSecondMonthOf(30), shortYear = YearWithSecondMonthOf(29);
    ASSERT_NE(longYear, 0);
    ASSERT_NE(shortYear, 0);
    const struct {
        int year;
        int days;
        const char* text;
    } kCases[] = {
        {longYear, 30, "年二月三十"},
        {shortYear, 29, "年二月廿九"},  // the 30th asked for lands on the 29th
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.year);
        EditNew(LunarBirth, [&](Ui_FestivalEdit& e) {
            Pick(e, [&](KvSetDaily& p) {
                const editor::LunarPickerCalendar cal(true);
                // Day 30 is asked for in both cases. Only the day count of the month decides what
                // is kept.
                p.TurnTo(c.year, cal.PositionOf(c.year, 2, false), 30);
                EXPECT_EQ(p.Model().Column(2).Count(), c.days);
            });
            EXPECT_EQ(U8(e.DateButton().GetText()), std::to_string(c.year) + c.text);
            EXPECT_EQ(e.Working().month, 2);
            EXPECT_EQ(e.Working().day, c.days);
        });
    }
}

TEST_F(LunarDatesTest, WithoutYearEveryMonthHasThirtyDaysAndFebruaryHas29) {
    const struct {
        int32_t kind;
        int month;      // 1..12
        int maxDay;     // what the day column offers
        const char* text;
    } kCases[] = {
        {Lunar, 2, 30, "二月三十"},
        {LunarHoliday, 12, 30, "腊月三十"},
        {Solar, 2, 29, "02月29日"},
        {SolarHoliday, 4, 30, "04月30日"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EditNew(c.kind, [&](Ui_FestivalEdit& e) {
            ASSERT_FALSE(e.YearTick().IsTicked());
            Pick(e, [&](KvSetDaily& p) {
                // With no year, the year column is shown at width 0 and the month column has 12
                // entries, with no leap month.
                EXPECT_EQ(p.Model().ColumnWidth(0), 0);
                EXPECT_EQ(p.Model().Column(1).Count(), 12);
                // Day 31 is asked for in every case and is clamped to the month's limit: 30 for
                // any month without a year, and 29 for a solar February.
                p.TurnTo(2010, c.month, 31);
                EXPECT_EQ(p.Model().Column(2).Count(), c.maxDay);
            });
            EXPECT_EQ(U8(e.DateButton().GetText()), c.text);
            EXPECT_EQ(e.Working().month, c.month);
            EXPECT_EQ(e.Working().day, c.maxDay);
        });
    }
}

TEST_F(LunarDatesTest, UntickingTheYearShowsTheLunarDateWithoutItAtOnce) {
    EditNew(Lunar, [&](Ui_FestivalEdit& e) {
        // A lunar festival starts unticked, so this first command ticks the year on.
        Command(e, Ui_FestivalEdit::kYearTickId, 0);
        Pick(e, [](KvSetDaily& p) { p.TurnTo(1980, 8, 15); });  // 1980 has no leap month
        EXPECT_EQ(U8(e.DateButton().GetText()), "1980年八月十五");
        // Unticking drops the year from the button text at once, without opening the picker again.
        Command(e, Ui_FestivalEdit::kYearTickId, 0);
        EXPECT_EQ(U8(e.DateButton().GetText()), "八月十五");
    });
}
