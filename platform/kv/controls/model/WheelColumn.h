// One wheel of the date picker: `count` entries stacked `itemHeight` pixels
// apart, scrolled by a pixel offset (offset = index * itemHeight when at rest).
// Time is driven by the host through Step(), so tests never sleep.
#pragma once

namespace kv::controls {

class WheelColumn {
public:
    explicit WheelColumn(int itemHeight = 64);

    // A count below 1 becomes 1; the index is clamped into [0, count).
    void Configure(int count, int index);
    void SetCount(int count);        // keeps the index, clamped to the new count
    void SetIndex(int index);        // clamped; jumps there at once
    void AnimateToIndex(int index);  // clamped; eases there through Step()

    int Count() const { return count_; }
    int Index() const { return index_; }
    int ItemHeight() const { return itemHeight_; }
    double Offset() const { return offset_; }

    // Dragging: the finger moved by dy pixels (down is positive, so the
    // entries above come into view and the offset decreases).
    void BeginDrag();
    void DragBy(double dy);
    // Release with the finger's speed in pixels per millisecond (down
    // positive); the wheel coasts and settles on the nearest entry.
    void EndDrag(double velocity);

    // Advances an animation by `ms` milliseconds; returns true while moving.
    bool Step(int ms);
    bool IsMoving() const { return dragging_ || animating_; }

private:
    void StartAnimation(double target);
    int NearestIndex(double offset) const;

    int itemHeight_;
    int count_ = 1;
    int index_ = 0;
    double offset_ = 0;
    bool dragging_ = false;
    bool animating_ = false;
    double animFrom_ = 0, animTo_ = 0;
    int animElapsed_ = 0, animDuration_ = 0;
};

}  // namespace kv::controls
