/*
 * Checks the ButtonRow model with no window: a default row starts with highlight 0 and grows when
 * a slot past its count is set, a row built with a size keeps it, and TappableAt splits the width
 * evenly and answers a slot only when it is shown and enabled, else -1.
 */
#include <gtest/gtest.h>

#include "platform/kv/controls/model/ButtonRow.h"

namespace {

using kv::controls::ButtonRow;

TEST(ButtonRow, GrowableRowGrowsOnSetAndKeepsHiddenSlots) {
    ButtonRow bar;
    EXPECT_EQ(bar.Highlight(), 0);
    EXPECT_TRUE(bar.Set(2, true, true, u"提醒"));
    EXPECT_EQ(bar.Count(), 3);
    EXPECT_EQ(bar.TappableAt(0, 480), -1);  // slots 0 and 1 not set yet
    EXPECT_EQ(bar.TappableAt(479, 480), 2);
    EXPECT_FALSE(bar.Set(ButtonRow::kMaxButtons, true, true, u"x"));
    EXPECT_FALSE(bar.Set(-1, true, true, u"x"));
    bar.SetCount(2);
    EXPECT_EQ(bar.Count(), 2);
    EXPECT_EQ(bar.At(2), nullptr);
    bar.SetCount(1000);
    EXPECT_EQ(bar.Count(), ButtonRow::kMaxButtons);
}

TEST(ButtonRow, FixedToolbarTapsOnlyShownEnabledButtons) {
    ButtonRow tb(3);
    tb.Set(0, true, true, u"选择");
    tb.Set(1, false, false, u"新建");
    tb.Set(2, true, false, u"保存");
    EXPECT_FALSE(tb.Set(3, true, true, u"x"));
    tb.SetCount(5);
    EXPECT_EQ(tb.Count(), 3);
    // Width 480 over three slots gives 160 px each: 0 to 159 is button 0, 160 to 319 the hidden
    // button 1, 320 to 479 the shown but disabled button 2; 480 and -1 lie outside every slot.
    const struct {
        int x, expect;
    } kCases[] = {{0, 0}, {159, 0}, {160, -1}, {319, -1}, {320, -1}, {480, -1}, {-1, -1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(tb.TappableAt(c.x, 480), c.expect);
    }
    EXPECT_TRUE(tb.SetText(2, u"删除"));
    EXPECT_EQ(tb.At(2)->text, u"删除");
    EXPECT_FALSE(tb.At(2)->enabled);  // SetText keeps the flags
    int left, width;
    tb.SlotRect(2, 480, &left, &width);
    EXPECT_EQ(left, 320);
    EXPECT_EQ(width, 160);
}

}  // namespace
