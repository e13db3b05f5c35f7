// The finger's vertical movement while it drags a list or a wheel: the step
// since its last position and its speed in px/ms, smoothed over the moves
// (70 % the latest move, 30 % the earlier ones). A finger that rested more
// than 100 ms before lifting throws nothing.
#pragma once

#include <cstdint>

namespace kv::controls {

class FingerDrag {
public:
    static constexpr uint64_t kRestMs = 100;

    // The finger touched down (or a drag restarts) at `y`.
    void Start(int y, uint64_t nowMs) {
        lastY_ = y;
        lastTick_ = nowMs;
        velocity_ = 0;
    }
    // The finger moved to `y`; returns the step in px since its last position.
    int MoveTo(int y, uint64_t nowMs) {
        const int dy = y - lastY_;
        const uint64_t dt = nowMs > lastTick_ ? nowMs - lastTick_ : 0;
        if (dt > 0) velocity_ = 0.7 * (static_cast<double>(dy) / dt) + 0.3 * velocity_;
        lastTick_ = nowMs;
        lastY_ = y;
        return dy;
    }
    // The speed to fling with when the finger lifts at `nowMs`.
    double ReleaseVelocity(uint64_t nowMs) const { return nowMs - lastTick_ > kRestMs ? 0 : velocity_; }

private:
    int lastY_ = 0;
    uint64_t lastTick_ = 0;
    double velocity_ = 0;
};

}  // namespace kv::controls
