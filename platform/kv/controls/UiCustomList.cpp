/*
 * Implements a list that asks the collection only for the rows it needs. Before any read, Sync
 * copies the collection's count, row 0's height and the control height into the scroll model.
 * Painting asks only for rows inside the update area. Touch runs a small state machine in touch_:
 * a press starts Pending, moving past the slop makes it Scrolling or Sideways, and a press at the
 * right edge drives the scroll bar. The release chooses between a tap, a mark toggle and a fling,
 * and a fling is handed to a private timer sink that steps the scroll model each frame until it
 * stops.
 */
#include "platform/kv/controls/UiCustomList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/base/KvText.h"
#include "platform/kv/controls/KvControlCommand.h"
#include "platform/kv/controls/KvDrawControl.h"
#include "platform/kv/controls/KvLook.h"
#include "platform/kv/controls/KvTimerSink.h"

namespace {

constexpr int kSlop = 10;          // px a touch may move and still be a tap
constexpr UINT kFrameMs = 16;      // coasting frame period
constexpr UINT kCoastTimer = 1;
constexpr int kBarWidth = 6;       // scroll bar thumb width
constexpr int kBarGrabWidth = 28;  // px at the right edge that grab the bar

uint64_t NowMs() {
    KvMessageLoop* loop = KvMessageLoop::Current();
    return loop ? loop->Now() : 0;
}

// Draws `text` right-aligned in the small size and returns the width it takes
// with its gap, which the text on its left leaves free (0 for no text).
int SmallTextRight(HDC hdc, const CKvStringW& text, const RECT& line, COLORREF color) {
    if (text.IsEmpty()) return 0;
    // The width is measured in the small font, and the old font is restored before drawing. The
    // added 12 px is the gap kept from the text on the left.
    HFONT old = hdc->SelectFont(kv::look::Font(kv::look::kSmallTextSize));
    const int width = hdc->MeasureText(text.C_Str()).cx + 12;
    hdc->SelectFont(old);
    kv::look::Text(hdc, text.View(), line, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, color, kv::look::kSmallTextSize);
    return width;
}

}  // namespace

UiCustomList::UiCustomList() {
    KvRegisterControlResources();
    SetBgColor(kv::look::Card());
}

UiCustomList::~UiCustomList() { StopCoasting(); }

void UiCustomList::SetCustomItemCollection(IItemCollection* collection) {
    collection_ = collection;
    // A new collection drops any touch in progress, the pressed row and any fling. The model is
    // then re-synced and returned to the top.
    touch_ = Touch::None;
    pressedRow_ = -1;
    StopCoasting();
    Sync();
    scroll_.ScrollTo(0);
    Invalidate();
}

int UiCustomList::GetItemCount() const { return collection_ ? std::max(0, collection_->GetItemCount()) : 0; }

// Sync is const and works on a mutable scroll_, so getters and PaintWin refresh the model from the
// collection on each call instead of waiting for change notices.
void UiCustomList::Sync() const {
    const int count = GetItemCount();
    scroll_.SetViewport(GetHeight());
    // Row heights outside 1-4096 px are clamped into it.
    const int height = count > 0 && collection_ ? collection_->GetItemHeight(0) : 60;
    scroll_.SetRowHeight(std::clamp(height, 1, 4096));
    scroll_.SetCount(count);
}

void UiCustomList::OnSize(int, int) { Sync(); }

void UiCustomList::SetMultiSelectMode(int on) {
    multi_ = on != 0;
    Invalidate();
}

void UiCustomList::SetSelectedIndex(int index) {
    selected_ = index < 0 ? -1 : index;
    Invalidate();
}

void UiCustomList::ScrollTo(int, int y, bool) {
    StopCoasting();
    Sync();
    scroll_.ScrollTo(y);
    Invalidate();
}

int UiCustomList::GetScrollPos() const {
    Sync();
    // The model offset is 64-bit; any offset past INT32_MAX is reported as INT32_MAX.
    return static_cast<int>(std::min<int64_t>(scroll_.Offset(), INT32_MAX));
}

void UiCustomList::EnsureVisible(int index) {
    Sync();
    if (index < 0 || index >= scroll_.Count()) return;
    // Example: with 60 px rows, a 300 px list at offset 0 and index 10, the row's top is 600. Its
    // bottom, 660, lies below 300, so the list scrolls to 360 and the row ends at the bottom edge.
    // A row above the view is brought to the top instead.
    const int64_t top = static_cast<int64_t>(index) * scroll_.RowHeight();
    if (top < scroll_.Offset()) scroll_.ScrollTo(top);
    else if (top + scroll_.RowHeight() > scroll_.Offset() + GetHeight())
        scroll_.ScrollTo(top + scroll_.RowHeight() - GetHeight());
    Invalidate();
}

void UiCustomList::SetItemAttribute(int attribute) {
    attribute_ = attribute;
    Invalidate();
}

void UiCustomList::UpdateItemAttribute_Del() {
    Sync();
    Invalidate();
}

void UiCustomList::SetSplitLineMode(int mode) {
    splitMode_ = mode;
    Invalidate();
}

void UiCustomList::EnableScrollBarV(bool enable) {
    scrollBar_ = enable;
    Invalidate();
}

const char16_t* UiCustomList::GetDumpText() const {
    Sync();
    dump_ = kv::text::Format(u"rows=%d top=%d selected=%d multi=%d",
                           {GetItemCount(), static_cast<int>(scroll_.FirstVisible()), selected_, multi_ ? 1 : 0});
    return dump_.c_str();
}

// ---- Painting ----

void UiCustomList::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    // The count is reset first so that it stays 0 when the paint leaves early.
    lastPainted_ = 0;
    if (!hdc || !rcWin) return;
    Sync();
    const RECT r = *rcWin;
    const RECT clip = rcUpdate ? *rcUpdate : r;
    if (!collection_ || scroll_.Count() == 0) {
        if (!emptyText_.empty())
            kv::look::Text(hdc, emptyText_, RECT{r.left, r.top, r.right, r.top + 160},
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS, kv::look::SecondaryText(),
                         kv::look::kTextSize);
        return;
    }
    // Only the rows inside the update area are asked for.
    const int64_t first = scroll_.RowAt(std::max<LONG>(0, clip.top - r.top));
    // A negative first row means no row lies under the clip top; end takes the same value so the
    // loop runs zero times.
    int64_t end = first < 0 ? first : scroll_.EndVisible();
    const int64_t lastY = std::min<LONG>(clip.bottom, r.bottom) - r.top - 1;
    const int64_t lastRow = scroll_.RowAt(static_cast<int>(std::max<int64_t>(0, lastY)));
    // Example: with 60 px rows, the list at its top and a clip from y 100 to 200, rows 1 to 3 are
    // painted.
    if (lastRow >= 0) end = std::min(end, lastRow + 1);
    for (int64_t row = first; row >= 0 && row < end; ++row) {
        const int64_t top = r.top + scroll_.RowTop(row);
        PaintRow(hdc, static_cast<int>(row),
                 RECT{r.left, static_cast<LONG>(top), r.right, static_cast<LONG>(top + scroll_.RowHeight())});
        ++lastPainted_;
    }
    int thumbTop, thumbLen;
    // The thumb track is the height less 8 px, drawn 4 px from the top and 3 px from the right
    // edge. The thumb is darker while the list is scrolling, coasting or being dragged.
    if (scrollBar_ && scroll_.Thumb(GetHeight() - 8, &thumbTop, &thumbLen)) {
        const RECT thumb{r.right - kBarWidth - 3, r.top + 4 + thumbTop, r.right - 3, r.top + 4 + thumbTop + thumbLen};
        hdc->FillRoundRect(thumb, kBarWidth / 2, RGB(120, 124, 132),
                           touch_ == Touch::ScrollBar || touch_ == Touch::Scrolling || coasting_ ? 0.75 : 0.4);
    }
}

void UiCustomList::PaintRow(HDC hdc, int row, const RECT& r) {
    IItemCollection* c = collection_;
    // The pressed fill shows only while the touch is still a pending tap, so it goes away as soon
    // as a drag starts.
    const bool pressed = row == pressedRow_ && touch_ == Touch::Pending;
    const bool chosen = !multi_ && row == selected_;
    // Fill priority is pressed, then the single selection, then background type 1. In multi-select
    // the selected row gets no fill.
    if (pressed) hdc->FillRect(r, kv::look::Pressed());
    else if (chosen) hdc->FillRect(r, RGB(236, 243, 254));
    else if (c->GetItemBgType(row) == 1) hdc->FillRect(r, RGB(248, 249, 250));

    int x = r.left + kv::look::kPad + std::max(0, c->GetItemIndent(row));
    const int height = r.bottom - r.top;
    if (multi_ && c->IsItemMarkable(row)) {
        RECT box{x - 4, r.top, x + 36, r.bottom};
        KvDrawControl(hdc, &box, KVDC_CHECKBOX, c->IsItemMarked(row) ? TRUE : FALSE, 0);
        x += 40;
    }
    // With pictures on, the text starts 52 px right of the first picture's left edge, even when
    // the row has no picture.
    const int textLeft = attribute_ != 0 ? x + 52 : x;
    int right = r.right - kv::look::kPad;
    if (attribute_ != 0) {
        ImagingHelper* img = pressed ? c->GetItemImagePressed(row) : nullptr;
        if (!img) img = c->GetItemImage(row);
        if (img) {
            // The picture is 40 px square, smaller in rows under 48 px high, and centred
            // vertically.
            const int s = std::min(40, height - 8);
            RECT ir{x, r.top + (height - s) / 2, x + s, r.top + (height - s) / 2 + s};
            img->Draw(hdc, &ir, true, false);
        }
        ImagingHelper* img2 = pressed ? c->GetItemImage2Pressed(row) : nullptr;
        if (!img2) img2 = c->GetItemImage2(row);
        if (img2) {
            RECT ir{right - 24, r.top + (height - 24) / 2, right, r.top + (height - 24) / 2 + 24};
            img2->Draw(hdc, &ir, true, false);
            right -= 32;
        }
    }

    const CKvStringW title = c->GetItemTitle(row);
    const CKvStringW text = c->GetItemText(row);
    const CKvStringW date = c->GetItemDateText(row);
    const CKvStringW extra = c->GetItemExtraText(row);
    // A row has two lines when either second-line text is present; otherwise the title is centred
    // over the full height.
    const bool twoLines = !text.IsEmpty() || !extra.IsEmpty();
    const int mid = r.top + height * 11 / 20;
    const RECT line1{textLeft, twoLines ? r.top + 4 : r.top, right, twoLines ? mid : r.bottom};
    const RECT line2{textLeft, mid, right, r.bottom - 5};
    constexpr UINT kLeft = DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;

    // The date is drawn first so that its width, gap included, can be taken off the title's
    // rectangle.
    const int dateWidth = SmallTextRight(hdc, date, line1, kv::look::Accent());
    kv::look::Text(hdc, title.View(), RECT{line1.left, line1.top, line1.right - dateWidth, line1.bottom}, kLeft,
                 kv::look::Text(), 21, FW_BOLD);
    if (twoLines) {
        const int extraWidth = SmallTextRight(hdc, extra, line2, kv::look::SecondaryText());
        kv::look::Text(hdc, text.View(), RECT{line2.left, line2.top, line2.right - extraWidth, line2.bottom}, kLeft,
                     kv::look::SecondaryText(), kv::look::kSmallTextSize);
    }
    if (splitMode_ != 0 && c->IsDrawItemGridline(row)) {
        // Mode 2 starts the line at the text, and any other non-zero mode starts it at the row's
        // left edge. The collection can turn the line off for single rows.
        const int left = splitMode_ == 2 ? textLeft : r.left;
        hdc->FillRect(RECT{left, r.bottom - 1, r.right, r.bottom}, kv::look::Separator());
    }
}

// ---- Touch ----

bool UiCustomList::OnScrollBar(int x) const {
    int top, len;
    // The grab zone is the right 28 px. It counts only while the bar is on and the model reports a
    // thumb.
    return scrollBar_ && x >= GetWidth() - kBarGrabWidth && scroll_.Thumb(GetHeight() - 8, &top, &len);
}

int UiCustomList::OnLButtonDown(UINT, int x, int y) {
    KvDropEditFocus();
    Sync();
    // Whether a fling was running is read before stopping it. A touch that catches a fling becomes
    // Scrolling at once and has no pressed row.
    const bool caught = coasting_;
    StopCoasting();
    downX_ = x;
    downY_ = y;
    drag_.Start(y, NowMs());
    pressedRow_ = -1;
    if (OnScrollBar(x)) {
        int top, len;
        scroll_.Thumb(GetHeight() - 8, &top, &len);
        touch_ = Touch::ScrollBar;
        // A press on the thumb keeps the finger's offset inside it, so the thumb does not jump. A
        // press elsewhere in the zone centres the thumb under the finger, and the OnMouseMove call
        // moves it there at once.
        barGrabOffset_ = (y - 4 >= top && y - 4 < top + len) ? y - 4 - top : len / 2;
        OnMouseMove(0, x, y);
        return 1;
    }
    // A touch that stops a fling only stops it.
    touch_ = caught ? Touch::Scrolling : Touch::Pending;
    if (!caught) pressedRow_ = static_cast<int>(std::min<int64_t>(scroll_.RowAt(y), INT32_MAX));
    Invalidate();
    return 1;
}

int UiCustomList::OnLButtonDblClk(UINT flags, int x, int y) { return OnLButtonDown(flags, x, y); }

int UiCustomList::OnMouseMove(UINT, int x, int y) {
    const uint64_t now = NowMs();
    switch (touch_) {
        case Touch::None:
        case Touch::Sideways:
            return 1;
        case Touch::Pending: {
            const int dx = std::abs(x - downX_), dy = std::abs(y - downY_);
            if (dx <= kSlop && dy <= kSlop) return 1;
            pressedRow_ = -1;
            // With sideways drags enabled, a move wider than it is tall abandons the touch, so it
            // neither scrolls nor taps until the release.
            touch_ = (dragModeH_ && dx > dy) ? Touch::Sideways : Touch::Scrolling;
            Invalidate();
            if (touch_ == Touch::Sideways) return 1;
            [[fallthrough]];  // the drag goes on from where the finger came down
        }
        case Touch::Scrolling: {
            scroll_.DragBy(drag_.MoveTo(y, now));
            Invalidate();
            return 1;
        }
        case Touch::ScrollBar: {
            int top, len;
            const int track = GetHeight() - 8;
            if (!scroll_.Thumb(track, &top, &len)) return 1;
            const int room = track - len;
            // The thumb top follows the finger, less the grab offset, clamped to the track, and
            // maps linearly onto the offset range. Example: a 392 px track with a 92 px thumb
            // leaves 300 px of room, so a thumb top of 150 scrolls to half of MaxOffset.
            const int64_t pos = std::clamp<int64_t>(y - 4 - barGrabOffset_, 0, room);
            scroll_.ScrollTo(room > 0 ? pos * scroll_.MaxOffset() / room : 0);
            Invalidate();
            return 1;
        }
    }
    return 1;
}

int UiCustomList::OnLButtonUp(UINT, int x, int y) {
    const Touch was = touch_;
    const int row = pressedRow_;
    // The touch state is cleared before acting, so collection callbacks and notifications see a
    // list that is not being touched.
    touch_ = Touch::None;
    pressedRow_ = -1;
    Invalidate();
    if (was == Touch::Scrolling) {
        // A finger that rested before lifting does not fling.
        scroll_.Fling(drag_.ReleaseVelocity(NowMs()));
        // Coasting starts only when the fling left the model moving.
        if (scroll_.IsCoasting()) StartCoasting();
        return 1;
    }
    // The row is checked against the current count, because the collection may have changed during
    // the touch.
    if (was != Touch::Pending || row < 0 || !collection_ || row >= GetItemCount()) return 1;
    const bool nameable = row <= 0xFFFF;
    // The mark zone is judged by where the finger came down, widened by the row's indent. A row
    // that is not markable falls through to a normal tap.
    if (multi_ && downX_ < kMarkZone + collection_->GetItemIndent(row) && collection_->IsItemMarkable(row)) {
        collection_->SetItemMarked(row, collection_->IsItemMarked(row) ? 0 : 1);
        collection_->OnMarkChanged(row);
        if (nameable) KvSendListNotify(this, row, KVLN_MARK_CHANGED);
        return 1;
    }
    if (!multi_) selected_ = row;
    collection_->OnItemTapped(row);
    if (nameable) KvSendListNotify(this, row, KVLN_ITEM_TAP);
    return 1;
}

void UiCustomList::OnTouchCancel() {
    touch_ = Touch::None;
    pressedRow_ = -1;
    Invalidate();
}

// ---- Coasting ----

void UiCustomList::StartCoasting() {
    KvMessageLoop* loop = KvMessageLoop::Current();
    if (!loop) return;
    // The sink is created on first use and then kept. Its callback sends each timer tick to this
    // list's OnTimer.
    if (!timer_) timer_ = std::make_unique<KvTimerSink>([this](UINT id) { OnTimer(id); });
    coasting_ = true;
    ::SetTimer(timer_.get(), kCoastTimer, kFrameMs, nullptr);
}

void UiCustomList::StopCoasting() {
    coasting_ = false;
    if (timer_) ::KillTimer(timer_.get(), kCoastTimer);
}

int UiCustomList::OnTimer(UINT id) {
    if (id != kCoastTimer || !coasting_) return 0;
    Sync();
    // Each tick moves the model on by one 16 ms frame. When Step reports the motion is over, the
    // timer is killed, and a last repaint still draws the final position and the lighter thumb.
    if (!scroll_.Step(kFrameMs)) StopCoasting();
    Invalidate();
    return 1;
}
