// The popup menu and the self-closing notice, answered through the virtual
// clock and scripted taps.
#include <gtest/gtest.h>

#include "platform/kv/KvMessageAutoBox.h"
#include "platform/kv/KvPopupMenu.h"
#include "tests/platform/KvTestUtil.h"

namespace {

// Returns the newest window in the loop's list as a popup menu window, or null when the list is
// empty or that window is of another class (dynamic_cast gives null). The tests use the same call
// to find the open menu and to check that it has closed.
KvPopupMenuWindow* OpenMenu(KvMessageLoop* loop) {
    return loop->Windows().empty() ? nullptr : dynamic_cast<KvPopupMenuWindow*>(loop->Windows().back());
}

// Taps the centre of r with a down at atMs and an up 50 ms later, so a tap scheduled at 200 ends
// at 250.
void TapAt(HeadlessFixture& f, uint64_t atMs, RECT r) {
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    f.backend->ScheduleInput(atMs, {KvInputEvent::PointerDown, x, y});
    f.backend->ScheduleInput(atMs + 50, {KvInputEvent::PointerUp, x, y});
}

// Ids 16, 18 and 19 leave gaps on purpose, so a result can only match if the menu returns the
// item's id rather than its index; the third item is grayed.
KvPopupMenu DayMenu() {
    KvPopupMenu menu;
    menu.SetMenuTitle(u"农历生日");
    menu.AppendMenuItem(16, u"31岁生日", 0);
    menu.AppendMenuItem(18, u"妈妈生日", 0);
    menu.AppendMenuItem(19, u"不可选", KVMF_GRAYED);
    menu.AddUserButton(u"关闭");
    return menu;
}

// Each case opens a fresh menu. At 100 ms, inside the menu's own loop, it records the tree and
// schedules one tap for 200–250 ms. An item tap returns that item's id; the user button or a tap
// outside returns 0.
TEST(KvPopupMenu, ReturnsTheTappedItemOrZero) {
    const struct {
        const char* name;
        int target;  // item index, -1 user button, -2 beside the card
        int result;
    } kCases[] = {
        {"first item", 0, 16},
        {"second item (ids keep their gaps)", 1, 18},
        {"user button", -1, 0},
        {"beside the card", -2, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        HeadlessFixture f;
        KvPopupMenu menu = DayMenu();
        std::string dump;
        f.backend->ScheduleCall(100, [&] {
            KvPopupMenuWindow* w = OpenMenu(f.loop.get());
            ASSERT_NE(w, nullptr);
            dump = f.loop->DumpTree();
            // The 20 x 20 square at the screen's top-left corner serves as the "beside the card"
            // target.
            RECT r = c.target >= 0 ? w->ItemRect(c.target) : c.target == -1 ? w->UserButtonRect() : RECT{0, 0, 20, 20};
            TapAt(f, 200, r);
        });
        // Blocks until the menu closes; the call scheduled at 100 ms runs while this is waiting.
        int r = menu.KvTrackPopupMenu(&f.top, 0, nullptr, 1);
        EXPECT_EQ(r, c.result);
        // The menu's dump text is the title, a colon, the items joined by " | " (the grayed one
        // included) and the user button in brackets.
        EXPECT_NE(dump.find("KvPopupMenuWindow\tid=0\trect=0,0,480,720\tvisible=1\ttext=农历生日: 31岁生日 | 妈妈生日 | 不可选 [关闭]"),
                  std::string::npos)
            << dump;
        EXPECT_EQ(OpenMenu(f.loop.get()), nullptr);  // closed again
        // 250 = tap down at 200 + 50 ms to the up, which ends the menu.
        EXPECT_EQ(f.Elapsed(), 250u);
    }
}

// Timer 5 ticks every 1000 ms and is routed to the child with id 5 while the menu's loop runs. The
// grayed tap at 200 leaves the menu open, and the button's up at 5050 closes it, by which time the
// ticks at 1000 through 5000 make five.
TEST(KvPopupMenu, GrayedItemCannotBeChosenAndTimersRunMeanwhile) {
    HeadlessFixture f;
    struct Counter : UiWin {
        int ticks = 0;
        // The comma expression counts the tick and still returns 0.
        int OnTimer(UINT) override { return ++ticks, 0; }
    } counter;
    counter.SetID(5);
    f.top.AddChild(&counter);
    SetTimer(&f.top, 5, 1000, nullptr);
    KvPopupMenu menu = DayMenu();
    f.backend->ScheduleCall(100, [&] {
        KvPopupMenuWindow* w = OpenMenu(f.loop.get());
        TapAt(f, 200, w->ItemRect(2));           // grayed: stays open
        TapAt(f, 5000, w->UserButtonRect());     // closes
    });
    EXPECT_EQ(menu.KvTrackPopupMenu(&f.top, 0, nullptr, 1), 0);
    EXPECT_EQ(f.Elapsed(), 5050u);
    EXPECT_EQ(counter.ticks, 5);
}

// Thirty rows do not fit: the card stays within the 720 px screen, and row 29 has an empty rect
// until the list is scrolled.
TEST(KvPopupMenu, LongListScrollsByDragging) {
    HeadlessFixture f;
    KvPopupMenu menu;
    menu.SetMenuTitle(u"节假日类型");
    for (int i = 0; i < 30; ++i) menu.AppendMenuItem(16 + i, u"项目", 0);
    menu.AddUserButton(u"关闭");
    f.backend->ScheduleCall(100, [&] {
        KvPopupMenuWindow* w = OpenMenu(f.loop.get());
        RECT card = w->CardRect();
        EXPECT_GE(card.top, 0);
        EXPECT_LE(card.bottom, 720);
        RECT hidden = w->ItemRect(29);
        EXPECT_TRUE(IsRectEmpty(&hidden));  // below the visible part before scrolling
        // Drag the list up by 2000 px (clamped at its end), then tap the last row.
        RECT first = w->ItemRect(0);
        // The drag starts 300 px below row 0's centre and ends 1700 px above it, 2000 px upward in
        // all, which is more than the list can scroll.
        int x = 240, y = (first.top + first.bottom) / 2;
        f.backend->ScheduleInput(200, {KvInputEvent::PointerDown, x, y + 300});
        f.backend->ScheduleInput(250, {KvInputEvent::PointerMove, x, y + 100});
        f.backend->ScheduleInput(300, {KvInputEvent::PointerMove, x, y - 1700});
        f.backend->ScheduleInput(350, {KvInputEvent::PointerUp, x, y - 1700});
        // Scheduled after the up at 350, so the scroll has settled; the window is looked up again
        // rather than captured from the outer call.
        f.backend->ScheduleCall(400, [&f] {
            KvPopupMenuWindow* m = OpenMenu(f.loop.get());
            RECT last = m->ItemRect(29);
            EXPECT_FALSE(IsRectEmpty(&last));
            TapAt(f, 500, last);
        });
    });
    // The last row's id is 16 + 29 = 45.
    EXPECT_EQ(menu.KvTrackPopupMenu(&f.top, 1, nullptr, 0), 16 + 29);
}

// The dump is taken at 500 ms while the box is still showing. The box returns 1 when its 1000 ms
// run out, after which only the top window is left.
TEST(KvMessageAutoBox, ClosesItselfAfterItsTime) {
    HeadlessFixture f;
    std::string dump;
    f.backend->ScheduleCall(500, [&] { dump = f.loop->DumpTree(); });
    EXPECT_EQ(KvMessageAutoBoxV2(&f.top, u"保存完毕", nullptr, 1000, 1), 1);
    EXPECT_EQ(f.Elapsed(), 1000u);
    EXPECT_NE(dump.find("text=保存完毕"), std::string::npos) << dump;
    EXPECT_EQ(f.loop->Windows().size(), 1u);
    // A quit request ends it at once.
    f.backend->ScheduleCall(1200, [] { PostQuitMessage(0); });
    KvMessageAutoBoxV2(&f.top, u"x", u"标题", 60000, 1);
    EXPECT_EQ(f.Elapsed(), 1200u);
}

}  // namespace
