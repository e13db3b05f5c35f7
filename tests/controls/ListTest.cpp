// UiCustomList over a collection: which rows it asks for, row taps and their
// notification, marks through the collection, deletion, scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/kv/controls/UiCustomList.h"
#include "tests/controls/ControlsTestUtil.h"

namespace {

// Rows "row N"; records every row asked for its title.
class Rows : public IItemCollection {
public:
    explicit Rows(int count) : marked(count, 0), names(count) {
        for (int i = 0; i < count; ++i) names[i] = i;
    }
    int GetItemCount() override { return static_cast<int>(names.size()); }
    CKvStringW GetItemTitle(int i) override {
        asked.insert(i);
        return CKvStringW(u"row");
    }
    void SetItemMarked(int i, int value) override { marked.at(i) = value; }
    int IsItemMarked(int i) override { return marked.at(i); }
    int GetItemHeight(int) override { return 60; }
    void DeleteItem(int i) override {
        names.erase(names.begin() + i);
        marked.erase(marked.begin() + i);
    }
    std::vector<int> marked;
    std::vector<int> names;  // the original index of each row
    std::set<int> asked;
};

struct ListFixture : ControlsFixture {
    UiCustomList list;
    Rows rows;
    explicit ListFixture(int count) : rows(count) {
        // The editor's list: (0, 128), 480 x (720 - 193).
        list.SetPos(0, 128, 480, 527, 0);
        list.SetID(103);
        list.EnableDragModeH(true);
        list.SetItemAttribute(1);
        list.UpdateItemAttribute_Del();
        list.SetSplitLineMode(2);
        list.EnableScrollBarV(true);
        wnd.AddUiWin(&list);
        list.SetCustomItemCollection(&rows);
        loop->RunFor(10);
    }
    // Screen y of the middle of row `row` when the list is at the top.
    static int RowY(int row) { return 128 + row * 60 + 30; }
};

TEST(UiCustomListTest, RowTapReportsIndexWithCodeTwo) {
    ListFixture f(20);
    f.Tap(240, ListFixture::RowY(3));
    ASSERT_EQ(f.wnd.notes.size(), 1u);
    EXPECT_EQ(f.wnd.notes[0], (ListNote{103, 3, KVLN_ITEM_TAP}));
    EXPECT_EQ(f.list.GetSelectedIndex(), 3);
    f.list.SetSelectedIndex(-1);
    EXPECT_EQ(f.list.GetSelectedIndex(), -1);
}

TEST(UiCustomListTest, TapBelowTheLastRowIsNothing) {
    ListFixture few(2);
    few.Tap(240, ListFixture::RowY(5));
    EXPECT_TRUE(few.wnd.notes.empty());
    EXPECT_EQ(few.list.GetSelectedIndex(), -1);
}

TEST(UiCustomListTest, MultiSelectMarksThroughTheCollectionAndDeleteMovesRowsUp) {
    ListFixture f(5);
    f.list.SetMultiSelectMode(1);
    f.Tap(20, ListFixture::RowY(0));  // tick box zone: marks
    f.Tap(20, ListFixture::RowY(1));
    f.Tap(20, ListFixture::RowY(3));
    f.Tap(20, ListFixture::RowY(3));  // again: unmarks
    EXPECT_EQ(f.rows.marked, (std::vector<int>{1, 1, 0, 0, 0}));
    ASSERT_EQ(f.wnd.notes.size(), 4u);
    for (const auto& n : f.wnd.notes) EXPECT_EQ(n.code, KVLN_MARK_CHANGED);
    // A tap beside the tick box is a row tap, in multi-select mode too.
    f.Tap(300, ListFixture::RowY(2));
    EXPECT_EQ(f.wnd.notes.back(), (ListNote{103, 2, KVLN_ITEM_TAP}));
    EXPECT_EQ(f.rows.marked, (std::vector<int>{1, 1, 0, 0, 0}));

    // The delete-marked walk: the next row moves up to i, i stays.
    for (int i = 0; i < f.list.GetItemCount();) {
        if (f.rows.IsItemMarked(i)) f.rows.DeleteItem(i);
        else ++i;
    }
    f.list.UpdateItemAttribute_Del();
    EXPECT_EQ(f.list.GetItemCount(), 3);
    EXPECT_EQ(f.rows.names, (std::vector<int>{2, 3, 4}));
    f.Tap(300, ListFixture::RowY(0));
    EXPECT_EQ(f.wnd.notes.back(), (ListNote{103, 0, KVLN_ITEM_TAP}));

    // Back to single selection: the tick box zone is part of the row again.
    f.list.SetMultiSelectMode(0);
    f.Tap(20, ListFixture::RowY(1));
    EXPECT_EQ(f.wnd.notes.back(), (ListNote{103, 1, KVLN_ITEM_TAP}));
    EXPECT_EQ(f.rows.marked, (std::vector<int>{0, 0, 0}));
}

TEST(UiCustomListTest, HundredThousandRowsAsksOnlyForVisibleRows) {
    ListFixture f(100000);
    f.rows.asked.clear();
    f.loop->PaintAll();
    EXPECT_LE(f.rows.asked.size(), 10u);
    EXPECT_EQ(*f.rows.asked.begin(), 0);

    // Drag the scroll bar to the bottom: the last rows show.
    f.Drag(476, 140, 476, 700, 8);
    f.rows.asked.clear();
    f.loop->PaintAll();
    ASSERT_FALSE(f.rows.asked.empty());
    EXPECT_EQ(*f.rows.asked.rbegin(), 99999);
    EXPECT_LE(f.rows.asked.size(), 10u);

    // Row 99999 sits at the bottom; its index does not fit 16 bits, so the
    // tap selects it but names no row rather than a wrong one.
    f.Tap(240, 128 + 527 - 20);
    EXPECT_EQ(f.list.GetSelectedIndex(), 99999);
    EXPECT_TRUE(f.wnd.notes.empty());

    f.list.ScrollTo(0, 0, false);
    EXPECT_EQ(f.list.GetScrollPos(), 0);
}

TEST(UiCustomListTest, EmptyCollectionAndNoCollectionDrawAndIgnoreTaps) {
    ListFixture f(0);
    f.loop->PaintAll();
    f.Tap(240, ListFixture::RowY(0));
    f.Drag(240, 400, 240, 200);
    EXPECT_TRUE(f.wnd.notes.empty());
    EXPECT_EQ(f.list.GetScrollPos(), 0);
    f.list.SetCustomItemCollection(nullptr);
    f.loop->PaintAll();
    f.Tap(240, ListFixture::RowY(0));
    EXPECT_TRUE(f.wnd.notes.empty());
}

TEST(UiCustomListTest, DragScrollsFlingCoastsAndADragIsNeverATap) {
    ListFixture f(200);
    f.Drag(240, 600, 240, 300);  // finger up by 300 px, resting before lifting
    EXPECT_EQ(f.list.GetScrollPos(), 300);
    EXPECT_TRUE(f.wnd.notes.empty());

    // A flick keeps going after the finger lifts, then stops.
    const int before = f.list.GetScrollPos();
    f.Drag(240, 600, 240, 400, 5, 0);
    const int atRelease = f.list.GetScrollPos();
    EXPECT_EQ(atRelease, before + 200);
    f.loop->RunFor(3000);
    EXPECT_GT(f.list.GetScrollPos(), atRelease + 100);
    const int rest = f.list.GetScrollPos();
    f.loop->RunFor(1000);
    EXPECT_EQ(f.list.GetScrollPos(), rest);
    EXPECT_TRUE(f.wnd.notes.empty());

    // A sideways drag (EnableDragModeH) neither scrolls nor taps.
    f.Drag(100, 400, 400, 410);
    EXPECT_EQ(f.list.GetScrollPos(), rest);
    EXPECT_TRUE(f.wnd.notes.empty());

    // Scrolled rows are tapped by their own index.
    f.list.ScrollTo(0, 600, false);  // row 10 at the top
    f.Tap(240, 128 + 30);
    EXPECT_EQ(f.wnd.notes.back(), (ListNote{103, 10, KVLN_ITEM_TAP}));
}

}  // namespace
