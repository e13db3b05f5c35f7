// The touch gesture model alone: windows are numbers (0 is none), time is
// passed in; no loop, no timers.
#include "platform/kv/KvGestures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Gestures = KvTouchGestures<int>;
constexpr int kNone = 0, kChild = 1, kPanel = 2, kTop = 3;

TEST(KvGestures, LongPressOnlyWhenHeldStillUntilTheTimerRunsOut) {
    const struct {
        const char* name;
        int holdTarget;
        int moveBy;     // px moved while held
        bool liftFirst;  // the finger lifts before the timer runs out
        int expected;   // who gets the long press
    } kCases[] = {
        {"held still", kPanel, 0, false, kPanel},
        {"small wobble is still a hold", kPanel, Gestures::kTapSlop, false, kPanel},
        {"a drag is no hold", kPanel, Gestures::kTapSlop + 1, false, kNone},
        {"lifted before the time", kPanel, 0, true, kNone},
        {"nothing takes a long press", kNone, 0, false, kNone},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Gestures g;
        const Gestures::DownResult down = g.TouchDown(kChild, c.holdTarget, 100, 100, 0);
        EXPECT_FALSE(down.doubleTap);
        EXPECT_EQ(down.armHold, c.holdTarget != kNone);
        if (c.moveBy) {
            const Gestures::MoveResult move = g.TouchMove(100, 100 + c.moveBy);
            EXPECT_TRUE(move.delivered);
            EXPECT_EQ(move.cancelHold, c.moveBy > Gestures::kTapSlop);
            EXPECT_EQ(move.dy, c.moveBy);
            EXPECT_FALSE(g.TouchMove(100, 100 + c.moveBy).cancelHold);  // only when it becomes a drag
        }
        if (c.liftFirst) {
            EXPECT_EQ(g.TouchUp(), kChild);
        }
        EXPECT_EQ(g.HoldTimeUp(), c.expected);
        if (!c.liftFirst) {
            EXPECT_EQ(g.TouchUp(), kChild);  // the touched window still gets its up
        }
    }
}

TEST(KvGestures, SecondTapOnTheSameWindowSoonAndNearIsADoubleTap) {
    const struct {
        const char* name;
        int secondTarget;
        uint64_t secondDownMs;  // the first touch-down is at 0
        int dx;
        bool firstWasDrag;
        bool doubleTap;
    } kCases[] = {
        {"quick and near", kChild, Gestures::kDoubleTapMs, Gestures::kDoubleTapSlop, false, true},
        {"too late", kChild, Gestures::kDoubleTapMs + 1, 0, false, false},
        {"too far", kChild, 150, Gestures::kDoubleTapSlop + 1, false, false},
        {"another window", kPanel, 150, 0, false, false},
        {"the first touch was a drag", kChild, 150, 0, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Gestures g;
        g.TouchDown(kChild, kNone, 100, 100, 0);
        if (c.firstWasDrag) g.TouchMove(100, 200);
        g.TouchUp();
        EXPECT_EQ(g.TouchDown(c.secondTarget, kNone, 100 + c.dx, 100, c.secondDownMs).doubleTap, c.doubleTap);
    }
}

TEST(KvGestures, ThirdTapAndTapAfterALongPressStartAfresh) {
    Gestures g;
    bool dbl[3];
    for (int i = 0; i < 3; ++i) {
        dbl[i] = g.TouchDown(kChild, kNone, 50, 50, 100 * i).doubleTap;
        g.TouchUp();
    }
    EXPECT_FALSE(dbl[0]);
    EXPECT_TRUE(dbl[1]);
    EXPECT_FALSE(dbl[2]);

    Gestures h;
    h.TouchDown(kChild, kPanel, 50, 50, 0);
    EXPECT_EQ(h.HoldTimeUp(), kPanel);
    h.TouchUp();
    EXPECT_FALSE(h.TouchDown(kChild, kPanel, 50, 50, 100).doubleTap);
}

TEST(KvGestures, TopLevelWindowTakesOverASwipe) {
    Gestures g;
    g.TouchDown(kChild, kPanel, 100, 100, 0);
    Gestures::MoveResult move = g.TouchMove(140, 104);
    EXPECT_TRUE(move.mayIntercept);
    EXPECT_EQ(move.dx, 40);
    EXPECT_EQ(move.dy, 4);
    EXPECT_EQ(g.Intercept(kTop), kChild);  // the child gets the cancel
    EXPECT_EQ(g.Touched(), kTop);
    EXPECT_EQ(g.StartX(), 100);  // the top window's down is at the touch-down point
    EXPECT_EQ(g.StartY(), 100);
    EXPECT_EQ(g.HoldTimeUp(), kNone);
    move = g.TouchMove(200, 104);
    EXPECT_TRUE(move.delivered);
    EXPECT_FALSE(move.mayIntercept);  // taken once
    EXPECT_EQ(g.TouchUp(), kTop);
    EXPECT_FALSE(g.TouchDown(kTop, kNone, 100, 100, 10).doubleTap);
}

TEST(KvGestures, NoTouchAndGoneWindows) {
    Gestures g;
    EXPECT_FALSE(g.TouchMove(10, 10).delivered);  // hovering
    EXPECT_EQ(g.TouchUp(), kNone);
    EXPECT_EQ(g.HoldTimeUp(), kNone);

    // A destroyed window gets nothing more: no up, no long press, no double tap.
    g.TouchDown(kChild, kChild, 10, 10, 0);
    g.Forget(kChild);
    EXPECT_TRUE(g.IsDown());
    EXPECT_EQ(g.HoldTimeUp(), kNone);
    EXPECT_FALSE(g.TouchMove(12, 12).mayIntercept);
    EXPECT_EQ(g.TouchUp(), kNone);
    EXPECT_FALSE(g.TouchDown(kChild, kNone, 10, 10, 50).doubleTap);

    // A touch cancelled with its window is over.
    g.TouchDown(kPanel, kPanel, 10, 10, 1000);
    g.Cancel();
    EXPECT_FALSE(g.IsDown());
    EXPECT_EQ(g.HoldTimeUp(), kNone);
    EXPECT_EQ(g.TouchUp(), kNone);
}

TEST(KvGestures, HorizontalSwipeAndTouchTaker) {
    const struct {
        int dx, dy;
        bool swipe;
    } kSwipes[] = {
        {24, 0, true}, {-24, 0, true}, {23, 0, false}, {40, 19, true}, {40, 20, false}, {40, -20, false},
    };
    for (const auto& c : kSwipes) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        EXPECT_EQ(KvIsHorizontalSwipe(c.dx, c.dy, 24), c.swipe);
    }

    // Path from the touched window up to the top-level one.
    const std::vector<int> path = {kChild, kPanel, kTop};
    EXPECT_EQ(KvTouchTaker(path, [](int) { return false; }), kChild);
    EXPECT_EQ(KvTouchTaker(path, [](int w) { return w == kPanel; }), kPanel);
    EXPECT_EQ(KvTouchTaker(path, [](int w) { return w != kChild; }), kTop);  // the outermost wins
    EXPECT_EQ(KvTouchTaker(path, [](int w) { return w == kChild; }), kChild);
}

}  // namespace
