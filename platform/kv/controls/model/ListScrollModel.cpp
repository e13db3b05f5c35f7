/*
 * Keeps a pixel offset into a column of count_ rows of rowHeight_ pixels, and every setter,
 * ScrollTo and Step clamp it into [0, MaxOffset()]. Visible rows, hit testing and the thumb are
 * derived from that offset on demand. DragBy moves it through ScrollTo, which also cancels
 * coasting. Fling only sets a velocity, which the host drains by calling Step with elapsed
 * milliseconds until Step returns false.
 */
#include "platform/kv/controls/model/ListScrollModel.h"

#include <algorithm>
#include <cmath>

namespace kv::controls {

namespace {
constexpr double kFriction = 0.003;  // px/ms^2
constexpr double kMaxVelocity = 12;  // px/ms
constexpr int kMinThumb = 32;        // px, so the thumb stays grabbable
}  // namespace

// Geometry changes re-clamp the offset but let a coast go on.
void ListScrollModel::SetViewport(int height) {
    viewport_ = std::max(0, height);
    offset_ = std::clamp<int64_t>(offset_, 0, MaxOffset());
}

void ListScrollModel::SetRowHeight(int height) {
    rowHeight_ = std::max(1, height);
    offset_ = std::clamp<int64_t>(offset_, 0, MaxOffset());
}

void ListScrollModel::SetCount(int64_t count) {
    count_ = std::max<int64_t>(0, count);
    offset_ = std::clamp<int64_t>(offset_, 0, MaxOffset());
}

int64_t ListScrollModel::MaxOffset() const {
    return std::max<int64_t>(0, ContentHeight() - viewport_);
}

void ListScrollModel::ScrollTo(int64_t offset) {
    offset_ = std::clamp<int64_t>(offset, 0, MaxOffset());
    coastVelocity_ = 0;
    coastRemainder_ = 0;
}

int64_t ListScrollModel::FirstVisible() const {
    if (count_ == 0) return 0;
    return std::min<int64_t>(offset_ / rowHeight_, count_);
}

int64_t ListScrollModel::EndVisible() const {
    if (count_ == 0 || viewport_ == 0) return FirstVisible();
    // Rounds up so a row only partly shown at the bottom is included: offset 10, viewport 100 and
    // row height 30 give 139 / 30 = 4, so rows 0 to 3 are drawn, with row 3 covering 90 to 120.
    const int64_t end = (offset_ + viewport_ + rowHeight_ - 1) / rowHeight_;
    return std::min<int64_t>(end, count_);
}

int64_t ListScrollModel::RowAt(int y) const {
    if (y < 0 || y >= viewport_) return -1;
    const int64_t row = (offset_ + y) / rowHeight_;
    return row < count_ ? row : -1;
}

bool ListScrollModel::Thumb(int track, int* top, int* length) const {
    const int64_t content = ContentHeight();
    if (track <= 0 || content <= viewport_ || viewport_ <= 0) return false;
    // length/track = viewport/content, at least kMinThumb (or the track).
    int64_t len = static_cast<int64_t>(track) * viewport_ / content;
    // Example: track 200, viewport 400 and content 4000 give 20 px, which is raised to 32; the
    // thumb then has 168 px of room, so offset 1800 of 3600 puts its top at 84.
    len = std::clamp<int64_t>(len, std::min(kMinThumb, track), track);
    const int64_t room = track - len;
    const int64_t maxOff = MaxOffset();
    *length = static_cast<int>(len);
    *top = static_cast<int>(maxOff ? room * offset_ / maxOff : 0);
    return true;
}

void ListScrollModel::DragBy(int dy) {
    // Subtracting dy makes a downward finger move decrease the offset and bring earlier rows into
    // view.
    const int64_t keep = offset_;
    ScrollTo(keep - dy);
}

void ListScrollModel::Fling(double velocity) {
    if (!std::isfinite(velocity)) velocity = 0;
    velocity = std::clamp(velocity, -kMaxVelocity, kMaxVelocity);
    // The finger moving down (positive) scrolls towards the top.
    coastVelocity_ = -velocity;
    coastRemainder_ = 0;
    if (std::fabs(coastVelocity_) < 0.05) coastVelocity_ = 0;
}

bool ListScrollModel::Step(int ms) {
    if (coastVelocity_ == 0 || ms <= 0) return coastVelocity_ != 0;
    const double dir = coastVelocity_ > 0 ? 1 : -1;
    double speed = std::fabs(coastVelocity_);
    // t is capped at the moment the speed would reach zero, so the distance formula never runs
    // past the stop and turns back.
    const double t = std::min<double>(ms, speed / kFriction);
    // Distance under constant deceleration over t ms.
    const double distance = speed * t - 0.5 * kFriction * t * t;
    speed = std::max(0.0, speed - kFriction * ms);
    coastRemainder_ += dir * distance;
    // Only whole pixels move the offset and the fraction is carried to the next step: speed 1
    // px/ms over 16 ms travels 16 - 0.384 = 15.616 px, so 15 px are applied, 0.616 is kept, and
    // the speed drops to 0.952.
    const double whole = std::trunc(coastRemainder_);
    coastRemainder_ -= whole;
    const int64_t target = offset_ + static_cast<int64_t>(whole);
    offset_ = std::clamp<int64_t>(target, 0, MaxOffset());
    if (offset_ != target || speed < 0.02) {
        coastVelocity_ = 0;  // hit an end or came to rest
        coastRemainder_ = 0;
        return false;
    }
    coastVelocity_ = dir * speed;
    return true;
}

}  // namespace kv::controls
