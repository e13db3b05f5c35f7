/*
 * Tests a scroll model that turns a row count, a fixed row height and a viewport height into a
 * pixel offset, a visible row range, row hits, a scroll bar thumb and a fling that coasts. Make
 * sets the viewport, then the row height, then the count, with 60 px rows in a 527 px view by
 * default.
 */
#include <gtest/gtest.h>

#include "platform/kv/controls/model/ListScrollModel.h"

namespace {

using kv::controls::ListScrollModel;

ListScrollModel Make(int64_t count, int rowHeight = 60, int viewport = 527) {
    ListScrollModel m;
    m.SetViewport(viewport);
    m.SetRowHeight(rowHeight);
    m.SetCount(count);
    return m;
}

TEST(ListScrollModel, EmptyListHasNothingToShow) {
    ListScrollModel m = Make(0);
    EXPECT_EQ(m.MaxOffset(), 0);
    EXPECT_EQ(m.FirstVisible(), 0);
    EXPECT_EQ(m.EndVisible(), 0);
    EXPECT_EQ(m.RowAt(10), -1);
    int top, len;
    EXPECT_FALSE(m.Thumb(500, &top, &len));
    m.DragBy(-300);
    EXPECT_EQ(m.Offset(), 0);
}

TEST(ListScrollModel, HugeListScrollsToTheEndAndShowsOnlyVisibleRows) {
    ListScrollModel m = Make(100000);
    // 100000 rows × 60 px.
    EXPECT_EQ(m.ContentHeight(), 6000000);
    m.ScrollTo(INT64_MAX);
    // The offset clamps to content minus viewport: 6000000 − 527 = 5999473.
    EXPECT_EQ(m.Offset(), 6000000 - 527);
    EXPECT_EQ(m.EndVisible(), 100000);
    EXPECT_EQ(m.EndVisible() - m.FirstVisible(), 9);  // 527 px: partial rows at both ends
    // y 526 is the viewport's last pixel, and it lands in the last row.
    EXPECT_EQ(m.RowAt(526), 99999);
    int top, len;
    ASSERT_TRUE(m.Thumb(527, &top, &len));
    EXPECT_EQ(len, 32);  // minimum thumb
    // At the maximum offset the thumb ends at the bottom of the track.
    EXPECT_EQ(top + len, 527);
    m.ScrollTo(-5);
    EXPECT_EQ(m.Offset(), 0);
    ASSERT_TRUE(m.Thumb(527, &top, &len));
    EXPECT_EQ(top, 0);
}

TEST(ListScrollModel, RowsAndOffsetsAgree) {
    ListScrollModel m = Make(20);
    m.ScrollTo(90);  // row 1 half hidden
    EXPECT_EQ(m.FirstVisible(), 1);
    // RowTop is relative to the viewport: 60 − 90 = −30, so y 0..29 still belongs to row 1.
    EXPECT_EQ(m.RowTop(1), -30);
    EXPECT_EQ(m.RowAt(0), 1);
    EXPECT_EQ(m.RowAt(29), 1);
    EXPECT_EQ(m.RowAt(30), 2);
    EXPECT_EQ(m.RowAt(-1), -1);
    // 527 is one pixel past the viewport, so it hits no row.
    EXPECT_EQ(m.RowAt(527), -1);
    // Shrinking the count re-clamps the offset.
    m.ScrollTo(600);
    m.SetCount(10);
    // 10 rows give 600 px, so the offset clamps to 600 − 527 = 73.
    EXPECT_EQ(m.Offset(), 600 - 527);
}

TEST(ListScrollModel, FlingCoastsAndStopsAtTheEnds) {
    ListScrollModel m = Make(1000);
    m.Fling(-2.0);  // finger up: towards later rows
    int64_t last = m.Offset();
    int frames = 0;
    while (m.Step(16) && frames < 1000) {
        // A negative speed only moves the offset forward, frame by frame.
        EXPECT_GE(m.Offset(), last);
        last = m.Offset();
        ++frames;
    }
    EXPECT_GT(m.Offset(), 500);   // v^2/2a = 4/0.006 ~ 666 px
    EXPECT_LT(m.Offset(), 800);
    EXPECT_FALSE(m.IsCoasting());
    // Re-reading the geometry (as every frame does) does not stop a coast.
    m.Fling(3.0);
    m.Step(16);
    m.SetViewport(527);
    m.SetRowHeight(60);
    m.SetCount(1000);
    EXPECT_TRUE(m.IsCoasting());
    // A positive speed heads toward offset 0. The clamp there ends the coast, so the loop stops.
    m.Fling(12);  // hard towards the top: stops at 0
    while (m.Step(16)) {}
    EXPECT_EQ(m.Offset(), 0);
}

}  // namespace
