// List files the editor may meet: empty, in the UTF-8 form, full of
// malformed lines, in UTF-16, and very large. Each opens without a crash.
#include <string>

#include "editor/model/FestivalTexts.h"
#include "tests/editor/EditorTestUtil.h"

using namespace edtest;

namespace {

// Turns UTF-8 source text into list-file bytes in the ANSI code page by way of UTF-16. The
// malformed case can then splice these encoded runs with raw invalid bytes that no conversion
// would produce.
std::string Ansi(const std::string& utf8) { return os::Utf16ToAnsi(U16(utf8)); }

class BadInputTest : public EditorTest {
protected:
    // Row counts of the ten sub-categories, in bar order.
    std::vector<int> AllCounts(CSampleMainWnd& w) {
        // Visits categories 0 to 2 and each of their sub-categories, ten selections in all, so
        // each expected vector lists counts in this bar order. The category is chosen before the
        // sub-category so that the sub-category index applies within it.
        std::vector<int> counts;
        for (int cat = 0; cat < 3; ++cat)
            for (int sub = 0; sub < editor::SubCategoryCount(cat); ++sub) {
                Command(w, CSampleMainWnd::kCategoryBarId, cat);
                Command(w, CSampleMainWnd::kSubCategoryBarId, sub);
                loop_->PaintAll();  // the list asks for the rows in view
                counts.push_back(w.List().GetItemCount());
            }
        return counts;
    }
};

// In the malformed case only 7|每周|ok reaches 周提醒 (position 6). Weekdays 8 and 0, month days 32 and
// -1 and the 每年 word land nowhere. The 公历节日 count of 1 is the "big" row alone, so the last line,
// which has no line feed, is not kept.
TEST_F(BadInputTest, OddListFilesOpen) {
    const struct {
        const char* name;
        std::string bytes;
        bool missingMessage;
        std::vector<int> counts;
    } kCases[] = {
        {"empty file", "", false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"UTF-8 mark", "\xEF\xBB\xBF[LunarBirth]\n19800316|a|b\n", false, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"malformed lines",
         Ansi("19800316|before any header|x\n"
              "[LunarBirth\n19800316|no bracket|x\n"
              "[LunarBirth]\n"
              "19800316|ok|x\n"
              "19800316 only one bar|x\n"
              " 19800316|leading blank|x\n") +
             "\xFF\xFE\x81|bad bytes|x\n"  // not a digit first: ignored
             "1980\xFF" "0316|\xFF|\xFF\n"  // invalid bytes inside fields: kept as U+FFFD
             + Ansi("abc|def|ghi\n"
                    "[SolarRemind]\n"
                    "8|每周|x\n0|每周|x\n32|每月|x\n-1|每月|x\n5|每年|x\n"
                    "7|每周|ok\n"
                    "[Solar]\n") +
             std::string("2010010\0" "1|nul|x\n", 16) +
             "99999999|big|x\n"
             "20100101|no line feed|x",
         // Kept: "ok" and the unreadable one; "big"; 7|每周|ok. A NUL ends its line.
         false, {2, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
        {"UTF-16 with mark",
         std::string("\xFF\xFE", 2) + [] {
             // The UTF-16 code units are appended in host byte order, two bytes each, after the FF
             // FE mark. The mark and the bytes agree on a little-endian host.
             std::u16string t = u"[SolarBirth]\n19850308|妈妈|生日\n";
             return std::string(reinterpret_cast<const char*>(t.data()), t.size() * 2);
         }(),
         false, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a very long line", "[Lunar]\n00000815|" + std::string(200000, 'a') + "|x\n", false,
         {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Runs the fixture's teardown and setup again, so each case starts as a fresh test would
        // and nothing from the previous case's window carries over.
        TearDown();
        SetUp();
        WriteBytes(ListPath(), c.bytes);
        ReadyWidget();
        // Queued in case the missing-file message appears. No case here expects it.
        KvDialogScript::AnswerMessageBox(1);
        CSampleMainWnd& w = OpenMain();
        EXPECT_EQ(DialogTexts(), c.missingMessage ? std::vector<std::string>{"错误: 节日列表文件未找到。"}
                                                  : std::vector<std::string>{});
        EXPECT_EQ(loop_->QuitRequested(), c.missingMessage);
        EXPECT_EQ(w.Collection()->IsLoaded(), !c.missingMessage);
        EXPECT_EQ(AllCounts(w), c.counts);
    }
}

TEST_F(BadInputTest, RowsOfTheMalformedFileShowTheirTexts) {
    // The [Solar] row 99999999 is shown below as 9999-99-99: the digits are split into year, month
    // and day as stored, with no range check.
    WriteBytes(ListPath(), "[LunarBirth]\n1980\xFF" "0316|\xFF|\xFF\n[Solar]\n99999999|big|x\n");
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    // "1980" then an unreadable month: month and day stay 0.
    EXPECT_EQ(Rows(), std::vector<std::string>{"\xEF\xBF\xBD|1980-00-00|\xEF\xBF\xBD"});
    // Category 1, sub-category 1 is 公历节日, where the [Solar] rows are listed.
    Command(w, CSampleMainWnd::kCategoryBarId, 1);
    Command(w, CSampleMainWnd::kSubCategoryBarId, 1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"big|9999-99-99|x"});
}

TEST_F(BadInputTest, HundredThousandRecordsOpenScrollAndSave) {
    std::string list = "[LunarBirth]\n";
    for (int i = 0; i < 100000; ++i) list += "19800316|n" + std::to_string(i) + "|生日\n";
    list += "[SolarRemind]\n1|每周|周一\n";
    WriteList(list);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    EXPECT_EQ(w.List().GetItemCount(), 100000);
    // Scrolls to y = 60 × 100000 = 6,000,000, toward the far end. The paint that follows may draw
    // at most 12 rows, so only the visible rows are painted however long the list is.
    w.List().ScrollTo(0, 60 * 100000, false);
    loop_->PaintAll();
    EXPECT_LE(w.List().LastPaintedRowCount(), 12);
    Command(w, CSampleMainWnd::kCategoryBarId, 2);
    EXPECT_EQ(Rows(), std::vector<std::string>{"周提醒|每周一|周一"});
    // Answers 2 to the message box raised by the save on toolbar button 2. The saved text must
    // still hold the last generated record and the reminder section after it.
    KvDialogScript::AnswerMessageBox(2);
    Command(w, CSampleMainWnd::kToolbarId, 2);
    const std::string saved = ReadList();
    EXPECT_NE(saved.find("19800316|n99999|生日\n"), std::string::npos);
    EXPECT_NE(saved.find("[SolarRemind]\n1|每周|周一\n"), std::string::npos);
}

}  // namespace
