// Touch gestures of the one pointer, decided from the pointer events, their
// times and what the window tree answers, without a loop or windows:
//
//   down ──(held still kLongPressMs)──────────────▶ long press (hold window)
//     │ ──(moved beyond kTapSlop)──▶ drag: no long press, no double tap
//     │ ──(drag the top-level window wants)──▶ swipe: the touch moves to it
//     │                                          (cancel to the old window,
//     │                                           down at the start point)
//     └─ up ──(next down on the same window within kDoubleTapMs and
//               kDoubleTapSlop px)──▶ double tap instead of a down
//
// The message loop finds the windows (hit test, the window that takes a long
// press, the top-level window), arms the long-press timer when told to and
// makes the calls. Target is the loop's window pointer; the model only stores
// and compares it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A horizontal swipe: at least `minPx` sideways and more than twice as far
// sideways as up or down.
constexpr bool KvIsHorizontalSwipe(int dx, int dy, int minPx) {
    const int ax = dx < 0 ? -dx : dx;
    const int ay = dy < 0 ? -dy : dy;
    return ax >= minPx && ax > 2 * ay;
}

// The window that takes a touch: of the path from the touched window up to
// its top-level window (`path[0]` is the touched one), the outermost one
// that grabs its children's touches, else the touched window.
template <class Path, class Grabs>
typename Path::value_type KvTouchTaker(const Path& path, Grabs grabs) {
    for (size_t i = path.size(); i-- > 1;)
        if (grabs(path[i])) return path[i];
    return path[0];
}

template <class Target>
class KvTouchGestures {
public:
    static constexpr uint32_t kLongPressMs = 800;
    static constexpr uint32_t kDoubleTapMs = 400;
    static constexpr int kTapSlop = 16;        // px a held touch may wander before it is a drag
    static constexpr int kDoubleTapSlop = 40;  // px between the two taps of a double tap

    struct DownResult {
        bool doubleTap;  // deliver a double tap instead of a down
        bool armHold;    // start the long-press timer (kLongPressMs)
    };
    // A finger touched `target` at screen point (x, y). `holdTarget` takes a
    // long press (null: nothing does). A touch still down loses its up; the
    // loop delivers that up (TouchUp) first.
    DownResult TouchDown(Target target, Target holdTarget, int x, int y, uint64_t nowMs) {
        const bool dbl = lastTap_.valid && lastTap_.target == target && nowMs - lastTap_.tick <= kDoubleTapMs &&
                         std::abs(x - lastTap_.x) <= kDoubleTapSlop && std::abs(y - lastTap_.y) <= kDoubleTapSlop;
        press_ = Press{};
        press_.down = true;
        press_.target = target;
        press_.holdTarget = holdTarget;
        press_.x = press_.lastX = x;
        press_.y = press_.lastY = y;
        if (dbl)
            lastTap_.valid = false;  // a third tap starts afresh
        else
            lastTap_ = LastTap{true, target, x, y, nowMs};
        return {dbl, holdTarget != Target{}};
    }

    struct MoveResult {
        bool delivered;     // the touch is down: deliver the move to Target()
        bool cancelHold;    // the touch just became a drag: stop the long-press timer
        bool mayIntercept;  // ask the top-level window whether it takes the touch (Intercept)
        int dx, dy;         // from the touch-down point
    };
    // The finger moved to (x, y). Hovering without a touch is nothing.
    MoveResult TouchMove(int x, int y) {
        if (!press_.down) return {false, false, false, 0, 0};
        press_.lastX = x;
        press_.lastY = y;
        bool cancelHold = false;
        if (std::abs(x - press_.x) > kTapSlop || std::abs(y - press_.y) > kTapSlop) {
            cancelHold = !press_.moved;
            press_.moved = true;
            lastTap_.valid = false;
        }
        return {true, cancelHold, press_.target != Target{} && !press_.intercepted, x - press_.x, y - press_.y};
    }
    // The top-level window `top` takes the touch over (a swipe): it gets the
    // rest of it, starting with a down at the touch-down point, and nothing
    // takes a long press. Returns the window that loses the touch (it gets a
    // cancel).
    Target Intercept(Target top) {
        Target old = press_.target;
        press_.intercepted = true;
        press_.target = top;
        press_.holdTarget = Target{};
        lastTap_.valid = false;
        return old;
    }
    // The finger lifted: returns the window that gets the up (null: none).
    // The caller stops the long-press timer.
    Target TouchUp() {
        if (!press_.down) return Target{};
        Target target = press_.target;
        if (press_.held || press_.moved) lastTap_.valid = false;
        press_ = Press{};
        return target;
    }
    // The long-press timer ran out: the window that gets the long press, or
    // null when the touch ended or became a drag.
    Target HoldTimeUp() {
        if (!press_.down || press_.moved || press_.holdTarget == Target{}) return Target{};
        press_.held = true;
        return press_.holdTarget;
    }
    // The touch ends without an up (its window closed).
    void Cancel() { press_ = Press{}; }
    // `w` is gone: nothing is delivered to it any more.
    void Forget(Target w) {
        if (press_.target == w) press_.target = Target{};
        if (press_.holdTarget == w) press_.holdTarget = Target{};
        if (lastTap_.target == w) lastTap_ = LastTap{};
    }

    bool IsDown() const { return press_.down; }
    Target Touched() const { return press_.target; }
    int StartX() const { return press_.x; }
    int StartY() const { return press_.y; }
    int LastX() const { return press_.lastX; }
    int LastY() const { return press_.lastY; }

private:
    struct Press {
        bool down = false;
        Target target{};      // gets move and up
        Target holdTarget{};  // gets the long press
        int x = 0, y = 0;     // screen point of the touch-down
        int lastX = 0, lastY = 0;
        bool moved = false;        // wandered beyond kTapSlop
        bool held = false;         // the long press fired
        bool intercepted = false;  // taken over by the top-level window
    } press_;
    struct LastTap {
        bool valid = false;
        Target target{};
        int x = 0, y = 0;
        uint64_t tick = 0;
    } lastTap_;
};
