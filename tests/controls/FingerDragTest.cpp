#include <gtest/gtest.h>

#include "platform/kv/controls/model/FingerDrag.h"

namespace {

using kv::controls::FingerDrag;

TEST(FingerDrag, StepsAndSmoothedSpeed) {
    FingerDrag d;
    d.Start(100, 1000);
    EXPECT_EQ(d.ReleaseVelocity(1000), 0.0);
    EXPECT_EQ(d.MoveTo(110, 1010), 10);                // 1 px/ms, weighted 0.7
    EXPECT_DOUBLE_EQ(d.ReleaseVelocity(1010), 0.7);
    EXPECT_EQ(d.MoveTo(90, 1020), -20);                // -2 px/ms
    EXPECT_DOUBLE_EQ(d.ReleaseVelocity(1020), 0.7 * -2 + 0.3 * 0.7);
    // A move in the same millisecond moves but does not change the speed.
    EXPECT_EQ(d.MoveTo(95, 1020), 5);
    EXPECT_DOUBLE_EQ(d.ReleaseVelocity(1020), 0.7 * -2 + 0.3 * 0.7);
    // Restarting forgets the speed and measures steps from the new point.
    d.Start(300, 2000);
    EXPECT_EQ(d.ReleaseVelocity(2000), 0.0);
    EXPECT_EQ(d.MoveTo(290, 2005), -10);
}

TEST(FingerDrag, AFingerThatRestsBeforeLiftingThrowsNothing) {
    FingerDrag d;
    d.Start(0, 0);
    d.MoveTo(30, 10);
    EXPECT_DOUBLE_EQ(d.ReleaseVelocity(10 + FingerDrag::kRestMs), 0.7 * 3);  // just in time
    EXPECT_EQ(d.ReleaseVelocity(10 + FingerDrag::kRestMs + 1), 0.0);
}

}  // namespace
