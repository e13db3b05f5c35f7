/*
 * Paints and drives the tab bar on top of UiButtonRowBase. The row model holds the buttons and the
 * highlight, and the base class tracks the touch in pressed_. A completed tap first moves the
 * highlight and then lets the base report the command.
 */
#include "platform/kv/controls/UiButtonBar.h"

#include "platform/kv/controls/KvLook.h"

UiButtonBar::UiButtonBar() : UiButtonRowBase(-1) {}
UiButtonBar::~UiButtonBar() = default;

void UiButtonBar::SetButtonCount(int count) {
    row_.SetCount(count);
    // A press on a button that the new count removes is dropped, so the pressed fill is never
    // drawn in a missing slot.
    if (pressed_ >= row_.Count()) pressed_ = -1;
    Invalidate();
}

void UiButtonBar::SetHighLightButton(int index) {
    row_.SetHighlight(index);
    Invalidate();
}

const char16_t* UiButtonBar::GetDumpText() const {
    // "[生日] 节假日 提醒": the highlighted button in brackets, hidden ones left out.
    dump_.clear();
    for (int i = 0; i < row_.Count(); ++i) {
        const kv::controls::RowButton* b = row_.At(i);
        if (!b->shown) continue;
        if (!dump_.empty()) dump_ += u' ';
        if (i == row_.Highlight()) dump_ += u"[" + b->text + u"]";
        else dump_ += b->text;
    }
    return dump_.c_str();
}

void UiButtonBar::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    if (!hdc || !rcWin) return;
    const RECT r = *rcWin;
    const int width = r.right - r.left;
    hdc->FillRect(r, kv::look::Card());
    hdc->FillRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, kv::look::Separator());
    for (int i = 0; i < row_.Count(); ++i) {
        const kv::controls::RowButton* b = row_.At(i);
        if (!b->shown) continue;
        int left, w;
        row_.SlotRect(i, width, &left, &w);
        const RECT slot{r.left + left, r.top, r.left + left + w, r.bottom - 1};
        if (i == pressed_) hdc->FillRect(slot, kv::look::Pressed());
        const bool lit = i == row_.Highlight();
        COLORREF color = !b->enabled ? kv::look::DisabledText() : lit ? kv::look::Accent() : kv::look::Text();
        kv::look::Text(hdc, b->text, RECT{slot.left + 4, slot.top, slot.right - 4, slot.bottom - 4},
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS, color, kv::look::kTextSize,
                     lit ? FW_BOLD : FW_NORMAL);
        if (lit) {
            // Indicator under the highlighted tab: a rounded accent bar.
            const int iw = std::min(w - 24, 56);
            const int ix = slot.left + (w - iw) / 2;
            hdc->FillRoundRect(RECT{ix, slot.bottom - 5, ix + iw, slot.bottom}, 2, kv::look::Accent());
        }
    }
}

void UiButtonBar::OnButtonTap(int index) {
    // The highlight moves before the base sends the command, so a window that reads
    // GetHighLightButton while handling it sees the tapped index.
    row_.SetHighlight(index);
    UiButtonRowBase::OnButtonTap(index);
}
