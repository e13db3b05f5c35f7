/*
 * Holds a wheel's pixel offset and its selected index, which is always kept within [0, count_).
 * SetIndex jumps at once and cancels any drag or animation. A drag moves the offset and tracks the
 * nearest entry. EndDrag and AnimateToIndex pick a target entry and start an eased animation,
 * which the host advances through Step.
 */
#include "platform/kv/controls/model/WheelColumn.h"

#include <algorithm>
#include <cmath>

namespace kv::controls {

namespace {
// Coasting: the distance a fling travels is v^2 / (2 * kDecel) (px/ms^2).
constexpr double kDecel = 0.004;
constexpr int kMinAnimMs = 120;
constexpr int kMaxAnimMs = 600;
}  // namespace

WheelColumn::WheelColumn(int itemHeight) : itemHeight_(std::max(1, itemHeight)) {}

void WheelColumn::Configure(int count, int index) {
    count_ = std::max(1, count);
    SetIndex(index);
}

void WheelColumn::SetCount(int count) {
    count_ = std::max(1, count);
    if (index_ >= count_) {
        if (animating_ || dragging_) {
            animating_ = false;
            dragging_ = false;
        }
        SetIndex(count_ - 1);
    }
}

void WheelColumn::SetIndex(int index) {
    index_ = std::clamp(index, 0, count_ - 1);
    offset_ = static_cast<double>(index_) * itemHeight_;
    animating_ = false;
    dragging_ = false;
}

void WheelColumn::AnimateToIndex(int index) {
    index_ = std::clamp(index, 0, count_ - 1);
    dragging_ = false;
    StartAnimation(static_cast<double>(index_) * itemHeight_);
}

int WheelColumn::NearestIndex(double offset) const {
    // Rounds half away from zero, so offset 96 at height 64 (1.5 entries) picks entry 2; results
    // past either end clamp to the first or last entry.
    long long i = std::llround(offset / itemHeight_);
    return static_cast<int>(std::clamp<long long>(i, 0, count_ - 1));
}

void WheelColumn::BeginDrag() {
    dragging_ = true;
    animating_ = false;
}

void WheelColumn::DragBy(double dy) {
    if (!dragging_) BeginDrag();
    // Past either end the wheel follows the finger at a third of its travel.
    const double maxOffset = static_cast<double>(count_ - 1) * itemHeight_;
    double next = offset_ - dy;
    if (next < 0 || next > maxOffset) {
        // Example: at offset 0, a 30 px downward drag would give -30, so the wheel moves only 10
        // px, and it never goes more than 1.5 entries past an end.
        next = offset_ - dy / 3;
        next = std::clamp(next, -1.5 * itemHeight_, maxOffset + 1.5 * itemHeight_);
    }
    offset_ = next;
    index_ = NearestIndex(offset_);
}

void WheelColumn::EndDrag(double velocity) {
    dragging_ = false;
    if (!std::isfinite(velocity)) velocity = 0;
    velocity = std::clamp(velocity, -8.0, 8.0);
    // A downward flick (positive) moves towards lower indexes.
    const double travel = velocity * std::fabs(velocity) / (2 * kDecel);
    index_ = NearestIndex(offset_ - travel);
    StartAnimation(static_cast<double>(index_) * itemHeight_);
}

void WheelColumn::StartAnimation(double target) {
    animFrom_ = offset_;
    animTo_ = target;
    animElapsed_ = 0;
    const double distance = std::fabs(animTo_ - animFrom_);
    // About 1.5 ms per pixel, so one 64 px entry would take 96 ms and is raised to the 120 ms
    // floor.
    animDuration_ = std::clamp(static_cast<int>(distance * 1.5), kMinAnimMs, kMaxAnimMs);
    animating_ = distance > 0.01;
    if (!animating_) offset_ = target;
}

bool WheelColumn::Step(int ms) {
    // With no animation running, this reports whether a drag is still going, so the host keeps
    // stepping while the finger is down.
    if (!animating_) return dragging_;
    animElapsed_ += std::max(0, ms);
    if (animElapsed_ >= animDuration_) {
        offset_ = animTo_;
        animating_ = false;
        return false;
    }
    // Ease-out cubic: fast at first, settling gently on the entry.
    const double t = static_cast<double>(animElapsed_) / animDuration_;
    const double e = 1 - (1 - t) * (1 - t) * (1 - t);
    offset_ = animFrom_ + (animTo_ - animFrom_) * e;
    return true;
}

}  // namespace kv::controls
