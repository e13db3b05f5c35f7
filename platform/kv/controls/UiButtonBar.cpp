#include "platform/kv/controls/UiButtonBar.h"

#include "platform/kv/controls/KvControlCommand.h"
#include "platform/kv/controls/KvLook.h"

UiButtonBar::UiButtonBar() = default;
UiButtonBar::~UiButtonBar() = default;

void UiButtonBar::SetButtonCount(int count) {
    row_.SetCount(count);
    if (pressed_ >= row_.Count()) pressed_ = -1;
    Invalidate();
}

BOOL UiButtonBar::SetButton(int index, bool shown, bool enabled, const char16_t* text) {
    const bool ok = row_.Set(index, shown, enabled, text ? text : u"");
    if (ok) Invalidate();
    return ok ? TRUE : FALSE;
}

BOOL UiButtonBar::SetButtonText(int index, const char16_t* text) {
    const bool ok = row_.SetText(index, text ? text : u"");
    if (ok) Invalidate();
    return ok ? TRUE : FALSE;
}

const char16_t* UiButtonBar::GetButtonText(int index) const {
    const kvctl::RowButton* b = row_.At(index);
    return b ? b->text.c_str() : u"";
}

bool UiButtonBar::IsButtonShown(int index) const {
    const kvctl::RowButton* b = row_.At(index);
    return b && b->shown;
}

bool UiButtonBar::IsButtonEnabled(int index) const {
    const kvctl::RowButton* b = row_.At(index);
    return b && b->enabled;
}

void UiButtonBar::SetHighLightButton(int index) {
    row_.SetHighlight(index);
    Invalidate();
}

const char16_t* UiButtonBar::GetDumpText() const {
    // "[生日] 节假日 提醒": the highlighted button in brackets, hidden ones left out.
    dump_.clear();
    for (int i = 0; i < row_.Count(); ++i) {
        const kvctl::RowButton* b = row_.At(i);
        if (!b->shown) continue;
        if (!dump_.empty()) dump_ += u' ';
        if (i == row_.Highlight()) dump_ += u"[" + b->text + u"]";
        else dump_ += b->text;
    }
    return dump_.c_str();
}

int UiButtonBar::OnLButtonDown(UINT, int x, int) {
    KvDropEditFocus();
    pressed_ = row_.TappableAt(x, GetWidth());
    if (pressed_ >= 0) Invalidate();
    return 1;
}

int UiButtonBar::OnLButtonDblClk(UINT flags, int x, int y) { return OnLButtonDown(flags, x, y); }

int UiButtonBar::OnMouseMove(UINT, int x, int y) {
    if (pressed_ < 0) return 1;
    const bool inside = y >= 0 && y < GetHeight() && row_.SlotAt(x, GetWidth()) == pressed_;
    if (!inside) {
        pressed_ = -1;  // slid off: no tap
        Invalidate();
    }
    return 1;
}

int UiButtonBar::OnLButtonUp(UINT, int x, int y) {
    const int index = pressed_;
    pressed_ = -1;
    if (index < 0) return 1;
    Invalidate();
    if (y < 0 || y >= GetHeight() || row_.TappableAt(x, GetWidth()) != index) return 1;
    row_.SetHighlight(index);
    KvSendControlCommand(this, index);
    return 1;
}

void UiButtonBar::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    if (!hdc || !rcWin) return;
    const RECT r = *rcWin;
    const int width = r.right - r.left;
    hdc->FillRect(r, kvlook::Card());
    hdc->FillRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, kvlook::Separator());
    for (int i = 0; i < row_.Count(); ++i) {
        const kvctl::RowButton* b = row_.At(i);
        if (!b->shown) continue;
        int left, w;
        row_.SlotRect(i, width, &left, &w);
        const RECT slot{r.left + left, r.top, r.left + left + w, r.bottom - 1};
        if (i == pressed_) hdc->FillRect(slot, kvlook::Pressed());
        const bool lit = i == row_.Highlight();
        COLORREF color = !b->enabled ? kvlook::DisabledText() : lit ? kvlook::Accent() : kvlook::Text();
        kvlook::Text(hdc, b->text, RECT{slot.left + 4, slot.top, slot.right - 4, slot.bottom - 4},
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS, color, kvlook::kTextSize,
                     lit ? FW_BOLD : FW_NORMAL);
        if (lit) {
            // Indicator under the highlighted tab: a rounded accent bar.
            const int iw = std::min(w - 24, 56);
            const int ix = slot.left + (w - iw) / 2;
            hdc->FillRoundRect(RECT{ix, slot.bottom - 5, ix + iw, slot.bottom}, 2, kvlook::Accent());
        }
    }
}

void UiButtonBar::OnTouchCancel() {
    if (pressed_ < 0) return;
    pressed_ = -1;
    Invalidate();
}
