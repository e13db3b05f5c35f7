// Vertical scrolling of a list of equal-height rows, without drawing: the
// pixel offset, the rows in view, the scroll bar thumb, and coasting after a
// fling. Offsets are 64-bit so any row count times any row height fits.
#pragma once

#include <cstdint>

namespace kv::controls {

class ListScrollModel {
public:
    void SetViewport(int height);
    void SetRowHeight(int height);   // below 1 becomes 1
    void SetCount(int64_t count);    // below 0 becomes 0; the offset is re-clamped

    int RowHeight() const { return rowHeight_; }
    int64_t Count() const { return count_; }
    int64_t ContentHeight() const { return count_ * rowHeight_; }
    int64_t MaxOffset() const;
    int64_t Offset() const { return offset_; }

    // Clamped into [0, MaxOffset()]; stops any coasting.
    void ScrollTo(int64_t offset);

    // Rows that intersect the viewport: [FirstVisible(), EndVisible()).
    int64_t FirstVisible() const;
    int64_t EndVisible() const;
    // The row under viewport coordinate y, or -1.
    int64_t RowAt(int y) const;
    // Top of row i in viewport coordinates.
    int64_t RowTop(int64_t row) const { return row * rowHeight_ - offset_; }

    // Scroll bar thumb within a track of `track` pixels: false when the
    // content fits the viewport (no bar is needed).
    bool Thumb(int track, int* top, int* length) const;

    // Dragging by the finger: dy > 0 moves the content down.
    void DragBy(int dy);
    // Coasting after release at `velocity` px/ms (finger direction).
    void Fling(double velocity);
    bool Step(int ms);  // true while coasting
    bool IsCoasting() const { return coastVelocity_ != 0; }

private:
    int viewport_ = 0;
    int rowHeight_ = 1;
    int64_t count_ = 0;
    int64_t offset_ = 0;
    double coastVelocity_ = 0;  // px/ms in offset direction
    double coastRemainder_ = 0;
};

}  // namespace kv::controls
