// The message loop through the headless backend and its virtual clock:
// timers, nested loops, quit, touch dispatch and gestures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kv/UiStatic.h"
#include "tests/platform/KvTestUtil.h"

namespace {

// A window that logs what it receives as "name:event x,y".
class LogWin : public UiWin {
public:
    // The log is owned by the caller and shared by every LogWin in a test, so entries from several
    // windows interleave in the order they were delivered.
    LogWin(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    int OnLButtonDown(UINT, int x, int y) override { return Add("down", x, y); }
    int OnLButtonUp(UINT, int x, int y) override { return Add("up", x, y); }
    int OnMouseMove(UINT, int x, int y) override { return Add("move", x, y); }
    int OnLButtonDblClk(UINT, int x, int y) override { return Add("dbl", x, y); }
    int OnPressedHoldTimeup() override {
        log_->push_back(name_ + ":hold");
        return 0;
    }
    int OnTimer(UINT id) override {
        log_->push_back(name_ + ":timer" + std::to_string(id));
        return 0;
    }

private:
    int Add(const char* what, int x, int y) {
        log_->push_back(name_ + ":" + what + " " + std::to_string(x) + "," + std::to_string(y));
        return 0;
    }
    std::vector<std::string>* log_;
    std::string name_;
};

// Counts only entries equal to `entry` in full.
int Count(const std::vector<std::string>& log, const std::string& entry) {
    int n = 0;
    for (const auto& e : log) n += e == entry;
    return n;
}

// A timer is delivered to the window whose id equals the timer's id, searched through the whole
// tree. Over 1000 ms, timer 9 at 50 ms ticks 20 times and timer 7 once.
TEST(KvLoopTimers, FireByIdentifierAtTheirPeriods) {
    HeadlessFixture f;
    std::vector<std::string> log;
    LogWin a(&log, "a"), b(&log, "b");
    a.SetID(7);
    b.SetID(9);
    f.top.AddChild(&a);
    a.AddChild(&b);  // found below the first level too
    SetTimer(&f.top, 7, 1000, nullptr);
    SetTimer(&f.top, 9, 50, nullptr);
    SetTimer(&f.top, 42, 300, nullptr);  // no window has 42: the top window gets it

    f.loop->RunFor(1000);
    EXPECT_EQ(Count(log, "a:timer7"), 1);
    EXPECT_EQ(Count(log, "b:timer9"), 20);
    EXPECT_EQ(Count(log, "b:timer7"), 0);

    // After timer 9 is killed, a second kill finds nothing. Timer 7 then ticks at 2000 and 3000.
    EXPECT_TRUE(KillTimer(&f.top, 9));
    EXPECT_FALSE(KillTimer(&f.top, 9));
    log.clear();
    f.loop->RunFor(2000);
    EXPECT_EQ(Count(log, "a:timer7"), 2);
    EXPECT_EQ(Count(log, "b:timer9"), 0);
    EXPECT_EQ(f.Elapsed(), 3000u);
}

TEST(KvLoopTimers, SetAgainRestartsAndDestroyedWindowLosesItsTimers) {
    HeadlessFixture f;
    std::vector<std::string> log;
    LogWin a(&log, "a");
    a.SetID(5);
    f.top.AddChild(&a);
    SetTimer(&f.top, 5, 1000, nullptr);
    f.loop->RunFor(900);
    // The reset at 900 moves the next tick to 1900, so none has come by 1800 and one comes by
    // 1900.
    SetTimer(&f.top, 5, 1000, nullptr);  // restarts: next tick 1000 ms from now
    f.loop->RunFor(900);
    EXPECT_EQ(Count(log, "a:timer5"), 0);
    f.loop->RunFor(100);
    EXPECT_EQ(Count(log, "a:timer5"), 1);

    {
        // Destroying this window at the end of the block removes its timer, leaving TimerCount at
        // 1.
        KvWindow other;
        other.SetPos(0, 0, 10, 10);
        SetTimer(&other, 1, 10, nullptr);
        EXPECT_TRUE(f.loop->HasTimer(&other, 1));
    }
    EXPECT_EQ(f.loop->TimerCount(), 1u);  // only a's timer is left
    f.loop->RunFor(100);                  // and nothing touches the dead window
}

// A window whose timer opens a nested loop that a later callback ends.
class ModalOpener : public UiWin {
public:
    // Timer 1 opens the nested loop only once. Killing it first keeps it from ticking again inside
    // the loop, and returnedAt records the moment RunModal gives back its value.
    int OnTimer(UINT id) override {
        if (id == 1 && !opened) {
            opened = true;
            KvKillTimerForTest();
            result = KvMessageLoop::Current()->RunModal(&state);
            returnedAt = GetTickCount();
        } else if (id == 2) {
            ++ticksOf2;
        }
        return 0;
    }
    void KvKillTimerForTest() { KillTimer(GetTopWindow(), 1); }
    KvModalState state;
    bool opened = false;
    int result = -1;
    int ticksOf2 = 0;
    DWORD returnedAt = 0;
};

TEST(KvLoopModal, NestedLoopReturnsEndModalValueAndTimersRunMeanwhile) {
    HeadlessFixture f;
    ModalOpener w;  // timer 1 opens the nested loop at 100 ms
    w.SetID(1);
    f.top.AddChild(&w);
    SetTimer(&f.top, 1, 100, nullptr);
    SetTimer(&f.top, 2, 100, nullptr);
    ModalOpener second;  // counts timer 2, which keeps coming during the nested loop
    second.SetID(2);
    second.opened = true;
    f.top.AddChild(&second);
    f.backend->ScheduleCall(1500, [&] { KvEndModal(&w.state, 77); });
    f.loop->RunFor(2000);
    EXPECT_TRUE(w.opened);
    EXPECT_EQ(w.result, 77);
    // Measured from the backend's start tick, the nested loop ends at the 1500 ms KvEndModal call.
    EXPECT_EQ(w.returnedAt - f.backend->StartTick(), 1500u);
    // 2000 / 100 = 20 ticks, with no tick lost to the nested loop.
    EXPECT_EQ(second.ticksOf2, 20);  // every 100 ms, nested loop or not
}

// Two nested modal loops are started from posted tasks. The quit at 500 ms ends the inner one,
// which returns 0, then the outer one and finally Run, which returns the quit code 3.
TEST(KvLoopModal, QuitEndsNestedLoopsAndRun) {
    HeadlessFixture f;
    int inner = -1;
    f.loop->Post([&] {
        KvModalState outer;
        f.loop->Post([&] {
            KvModalState st;
            f.backend->ScheduleCall(500, [] { PostQuitMessage(3); });
            inner = f.loop->RunModal(&st);
        });
        f.loop->RunModal(&outer);
    });
    EXPECT_EQ(f.loop->Run(), 3);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(f.Elapsed(), 500u);
}

// The panel spans screen y 100..340; the child sits at (100,50) inside it, so on screen it covers
// x 100..200 and y 150..250.
struct TouchFixture : HeadlessFixture {
    std::vector<std::string> log;
    LogWin panel{&log, "panel"};
    LogWin child{&log, "child"};
    TouchFixture() {
        panel.SetPos(0, 100, 480, 240);
        child.SetPos(100, 50, 100, 100);
        f().AddChild(&panel);
        panel.AddChild(&child);
    }
    KvWindow& f() { return top; }
    void Tap(int x, int y, uint32_t holdMs = 50) {
        loop->TouchDown(x, y);
        loop->RunFor(holdMs);
        loop->TouchUp(x, y);
        // The extra 1 ms lets the loop dispatch the up before the log is read.
        loop->RunFor(1);
    }
};

TEST(KvLoopTouch, DeepestWindowGetsTouchesInItsOwnCoordinates) {
    TouchFixture t;
    // Screen (150,200) minus the child's origin (100,150) gives 50,50. Later moves stay with the
    // child and use the same offset, even outside it: (400,600) becomes 300,450.
    t.loop->TouchDown(150, 200);
    t.loop->TouchMove(400, 600);  // outside the child: it keeps the touch
    t.loop->TouchUp(400, 600);
    t.loop->Pump();
    EXPECT_EQ(t.log, (std::vector<std::string>{"child:down 50,50", "child:move 300,450", "child:up 300,450"}));
    t.log.clear();
    t.Tap(10, 110);
    EXPECT_EQ(t.log, (std::vector<std::string>{"panel:down 10,10", "panel:up 10,10"}));
}

TEST(KvLoopTouch, GrabbingParentGetsItsChildrenTouches) {
    TouchFixture t;
    t.panel.EnableGrabMouseEventOfChildren(true);
    t.Tap(150, 200);
    // With grabbing on, the panel takes the child's tap in its own coordinates: (150,200) -
    // (0,100) = 150,100.
    EXPECT_EQ(t.log, (std::vector<std::string>{"panel:down 150,100", "panel:up 150,100"}));
}

TEST(KvLoopTouch, HiddenAndDisabledWindows) {
    TouchFixture t;
    t.child.SetVisible(false);
    t.Tap(150, 200);
    EXPECT_EQ(t.log, (std::vector<std::string>{"panel:down 150,100", "panel:up 150,100"}));
    t.log.clear();
    t.child.SetVisible(true);
    t.child.SetEnable(false);
    t.Tap(150, 200);
    // A disabled child swallows the tap: unlike a hidden one, it does not pass it on to the panel.
    EXPECT_TRUE(t.log.empty());
}

TEST(KvLoopGestures, LongPressAfter800msOnlyWhenHeldStill) {
    const struct {
        const char* name;
        uint32_t holdMs;
        int moveBy;  // pixels moved halfway through
        int holds;
    } kCases[] = {
        {"held 900 ms", 900, 0, 1},
        {"released at 700 ms", 700, 0, 0},
        {"small wobble is still a hold", 900, 10, 1},
        {"a drag is no hold", 900, 40, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TouchFixture t;
        // The hold goes to the panel with support on, never to the touched child.
        t.panel.EnablePressedHoldSupport(true);  // the child's touch holds through its parent
        t.loop->TouchDown(150, 200);
        // The hold is split in two halves around the move, so the move lands halfway through.
        t.loop->RunFor(c.holdMs / 2);
        if (c.moveBy) t.loop->TouchMove(150, 200 + c.moveBy);
        t.loop->RunFor(c.holdMs - c.holdMs / 2);
        t.loop->TouchUp(150, 200 + c.moveBy);
        t.loop->RunFor(1000);
        EXPECT_EQ(Count(t.log, "panel:hold"), c.holds);
        EXPECT_EQ(Count(t.log, "child:hold"), 0);
    }
}

TEST(KvLoopGestures, LongPressNeedsSupport) {
    TouchFixture t;
    t.Tap(150, 200, 2000);
    EXPECT_EQ(Count(t.log, "panel:hold") + Count(t.log, "child:hold"), 0);
}

TEST(KvLoopGestures, DoubleTapWithin400ms) {
    const struct {
        const char* name;
        uint32_t gapMs;  // between the end of the first tap and the second touch-down
        int dx;
        int dbl;
    } kCases[] = {
        {"quick double tap", 150, 0, 1},
        {"second tap too late", 500, 0, 0},
        {"second tap too far", 150, 80, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TouchFixture t;
        t.Tap(20, 120);
        t.loop->RunFor(c.gapMs);
        t.Tap(20 + c.dx, 120);
        // With dx = 80, the second tap lands at panel x 100, which is why 100,20 is also counted
        // below.
        EXPECT_EQ(Count(t.log, "panel:dbl " + std::to_string(20 + c.dx) + ",20"), c.dbl);
        // The second touch-down arrives as the double tap instead of a down.
        int downs = Count(t.log, "panel:down 20,20") + (c.dx ? Count(t.log, "panel:down 100,20") : 0);
        // The second touch-down is logged as "dbl" instead of "down", so a double tap leaves one
        // down rather than two.
        EXPECT_EQ(downs, 2 - c.dbl);
    }
    // A third quick tap starts afresh: down, not another double tap.
    TouchFixture t;
    t.Tap(20, 120);
    t.Tap(20, 120);
    t.Tap(20, 120);
    EXPECT_EQ(Count(t.log, "panel:dbl 20,20"), 1);
    EXPECT_EQ(Count(t.log, "panel:down 20,20"), 2);
}

TEST(KvLoopTouch, ModalWindowBlocksTheWindowsBelow) {
    TouchFixture t;
    KvWindow dialog;
    // The dialog covers screen x 40..440 and y 200..400. The `log` declared below goes unused;
    // `inside` writes to t.log.
    dialog.SetPos(40, 200, 400, 200);
    dialog.SetModal(true);
    std::vector<std::string> log;
    LogWin inside(&t.log, "dialog");
    inside.SetPos(0, 0, 400, 200);
    dialog.AddChild(&inside);
    dialog.OpenWindow();
    t.Tap(150, 150);  // on the panel, outside the dialog: nobody
    t.Tap(150, 250);  // inside the dialog
    EXPECT_EQ(t.log, (std::vector<std::string>{"dialog:down 110,50", "dialog:up 110,50"}));
    dialog.CloseWindow();
    t.log.clear();
    t.Tap(150, 150);
    // Screen (150,150) is the child's top edge, so once the dialog is closed the child gets 50,0.
    EXPECT_EQ(t.log, (std::vector<std::string>{"child:down 50,0", "child:up 50,0"}));
}

TEST(KvLoopTree, DumpListsClassIdRectVisibilityAndText) {
    HeadlessFixture f;
    UiStatic label;
    label.SetID(12);
    label.SetPos(10, 20, 100, 30);
    label.SetText(u"二月\t14");
    UiWin hidden;
    hidden.SetVisible(false);
    f.top.SetID(3);
    f.top.AddChild(&label);
    f.top.AddChild(&hidden);
    // Each window is one line of tab-separated fields, indented two spaces per level. A tab inside
    // the text is written as \t, a hidden window is still listed, and a window without text has no
    // text field.
    EXPECT_EQ(f.loop->DumpTree(),
              "KvWindow\tid=3\trect=0,0,480,720\tvisible=1\n"
              "  UiStatic\tid=12\trect=10,20,100,30\tvisible=1\ttext=二月\\t14\n"
              "  UiWin\tid=0\trect=0,0,0,0\tvisible=0\n");
}

}  // namespace

namespace {

TEST(KvLoopIdle, VirtualRunWithNothingLeftToWaitForEnds) {
    HeadlessFixture f;  // no timers, no script, no end
    // With nothing to wait for, Run ends at once without advancing the clock.
    EXPECT_EQ(f.loop->Run(), 0);
    EXPECT_EQ(f.Elapsed(), 0u);
    // With a timer and an end, the run goes on to the end and stops there.
    HeadlessFixture g;
    UiWin w;
    w.SetID(1);
    g.top.AddChild(&w);
    SetTimer(&g.top, 1, 1000, nullptr);
    // The backend's end time alone decides when Run stops, exactly at 60000 ms, while the 1000 ms
    // timer keeps ticking until then.
    g.backend->SetEndAt(60000);
    EXPECT_EQ(g.loop->Run(), 0);
    EXPECT_EQ(g.Elapsed(), 60000u);
}

}  // namespace

namespace {

TEST(KvLoopTouch, LostTouchUpIsDeliveredBeforeTheNextDown) {
    TouchFixture t;
    t.loop->TouchDown(150, 200);
    t.loop->TouchMove(160, 210);
    t.loop->TouchDown(20, 120);  // the up of the first touch never came
    t.loop->TouchUp(20, 120);
    t.loop->Pump();
    // The new down first closes the earlier touch with an up at its last position, (160,210) in
    // child terms 60,60, and only then starts the panel's touch.
    EXPECT_EQ(t.log, (std::vector<std::string>{"child:down 50,50", "child:move 60,60", "child:up 60,60",
                                               "panel:down 20,20", "panel:up 20,20"}));
}

}  // namespace
