/*
 * Shows and turns one column of a KvSetDaily picker. The column's position, drag motion and
 * snapping live in the picker's model, which Wheel() reaches. A press starts a FingerDrag; moving
 * more than 8 px turns it into a drag, and otherwise the release counts as a tap. While the column
 * is still moving, a 16 ms timer steps it until it stops, and Settled then tells the picker.
 */
#include "platform/kv/controls/UiWheel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/controls/KvLook.h"
#include "platform/kv/controls/KvSetDaily.h"

namespace {
constexpr UINT kFrameTimer = 1;
constexpr UINT kFrameMs = 16;
constexpr int kSlop = 8;

uint64_t NowMs() {
    KvMessageLoop* loop = KvMessageLoop::Current();
    // Without a message loop, the time reads as 0.
    return loop ? loop->Now() : 0;
}
}  // namespace

UiWheel::UiWheel(KvSetDaily* picker, int column) : picker_(picker), column_(column) {}

UiWheel::~UiWheel() {
    if (timer_) ::KillTimer(timer_.get(), kFrameTimer);
}

kv::controls::WheelColumn& UiWheel::Wheel() const { return picker_->model_.Column(column_); }

void UiWheel::StartFrames() {
    // The timer sink is created on first use and then reused; its callback routes each tick into
    // OnTimer.
    if (!timer_) timer_ = std::make_unique<KvTimerSink>([this](UINT id) { OnTimer(id); });
    ::SetTimer(timer_.get(), kFrameTimer, kFrameMs, nullptr);
}

void UiWheel::Settled() {
    if (timer_) ::KillTimer(timer_.get(), kFrameTimer);
    picker_->ColumnSettled(column_);
}

int UiWheel::OnTimer(UINT id) {
    if (id != kFrameTimer) return 0;
    // Step reports whether the column still moves. The last frame is painted before Settled stops
    // the timer.
    const bool moving = Wheel().Step(kFrameMs);
    Invalidate();
    if (!moving) Settled();
    return 1;
}

int UiWheel::OnLButtonDown(UINT, int, int y) {
    // A press stops any coasting or animation, so the finger takes hold of the wheel where it is.
    if (timer_) ::KillTimer(timer_.get(), kFrameTimer);
    Wheel().BeginDrag();
    downY_ = y;
    pending_ = true;
    dragging_ = false;
    drag_.Start(y, NowMs());
    return 1;
}

int UiWheel::OnLButtonDblClk(UINT flags, int x, int y) { return OnLButtonDown(flags, x, y); }

int UiWheel::OnMouseMove(UINT, int, int y) {
    if (!pending_ && !dragging_) return 1;
    // Movement within 8 px of the press still counts as a tap.
    if (pending_ && std::abs(y - downY_) <= kSlop) return 1;
    if (pending_) {
        pending_ = false;
        dragging_ = true;
    }
    Wheel().DragBy(drag_.MoveTo(y, NowMs()));
    Invalidate();
    return 1;
}

int UiWheel::OnLButtonUp(UINT, int, int y) {
    if (pending_) {
        // A tap: turn to the entry tapped (the middle one stays).
        pending_ = false;
        const int middle = GetHeight() / 2;
        // Rounds the tap's distance from the middle to whole entries. With height 280 and 56 px
        // entries, y 200 gives floor(88/56) = 1, y 160 gives 0 and y 100 gives -1.
        const int steps = static_cast<int>(std::floor((y - middle + kItemHeight / 2.0) / kItemHeight));
        Wheel().AnimateToIndex(Wheel().Index() + steps);
    } else if (dragging_) {
        dragging_ = false;
        Wheel().EndDrag(drag_.ReleaseVelocity(NowMs()));
    } else {
        return 1;
    }
    Invalidate();
    if (Wheel().IsMoving()) StartFrames();
    else Settled();
    return 1;
}

void UiWheel::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    if (!hdc || !rcWin) return;
    const RECT r = *rcWin;
    const kv::controls::WheelColumn& w = Wheel();
    const int middle = (r.top + r.bottom) / 2;
    // The entry at offset o is drawn centred at middle + (i*h - o).
    const double offset = w.Offset();
    const int h = w.ItemHeight();
    // Selects the entries that may touch the rectangle, widened by one at each end and clamped to
    // the list. Example: offset 112, h 56 and middle 140 from top 0 give first max(0, -2) = 0 and
    // last min(Count - 1, 6).
    const int first = std::max(0, static_cast<int>(std::floor((offset - (middle - r.top)) / h)) - 1);
    const int last = std::min(w.Count() - 1, static_cast<int>(std::ceil((offset + (r.bottom - middle)) / h)) + 1);
    for (int i = first; i <= last; ++i) {
        const double cy = middle + i * h - offset;
        const double dist = std::fabs(cy - middle) / h;  // 0 in the middle
        if (dist > 3) continue;
        const bool current = dist < 0.5;
        const int size = current ? kv::look::kTitleTextSize : 21;
        // Entries fade with distance: each channel rises by 25 per entry, up to 60 more. At
        // distance 2 the colour is RGB(200, 203, 210).
        const COLORREF color = current ? kv::look::Text() : RGB(150 + std::min(60, int(dist * 25)), 153 + std::min(60, int(dist * 25)), 160 + std::min(60, int(dist * 25)));
        RECT er{r.left, static_cast<LONG>(std::lround(cy - h / 2.0)), r.right, static_cast<LONG>(std::lround(cy + h / 2.0))};
        kv::look::Text(hdc, picker_->model_.EntryText(column_, i), er, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                     color, size, current ? FW_BOLD : FW_NORMAL);
    }
}

void UiWheel::OnTouchCancel() {
    // Let go where it is: the wheel settles on the nearest entry.
    if (!pending_ && !dragging_) return;
    pending_ = dragging_ = false;
    // With zero velocity, the column only snaps to the nearest entry.
    Wheel().EndDrag(0);
    Invalidate();
    if (Wheel().IsMoving()) StartFrames();
    else Settled();
}
