/*
 * Holds the touch handling and button setters shared by button rows. row_ holds the buttons, and
 * pressed_ names the button under the current touch, or -1. A tap is reported only when the
 * release lands on that same tappable slot within the control's height; it then goes to the
 * virtual OnButtonTap.
 */
#include "platform/kv/controls/UiButtonRowBase.h"

#include "platform/kv/controls/KvControlCommand.h"

UiButtonRowBase::UiButtonRowBase(int fixedCount) : row_(fixedCount) {}
UiButtonRowBase::~UiButtonRowBase() = default;

BOOL UiButtonRowBase::SetButton(int index, bool shown, bool enabled, const char16_t* text) {
    // A null text is stored as empty. The repaint is asked for only when the row model accepts the
    // index.
    const bool ok = row_.Set(index, shown, enabled, text ? text : u"");
    if (ok) Invalidate();
    return ok ? TRUE : FALSE;
}

BOOL UiButtonRowBase::SetButtonText(int index, const char16_t* text) {
    const bool ok = row_.SetText(index, text ? text : u"");
    if (ok) Invalidate();
    return ok ? TRUE : FALSE;
}

const char16_t* UiButtonRowBase::GetButtonText(int index) const {
    const kv::controls::RowButton* b = row_.At(index);
    return b ? b->text.c_str() : u"";
}

bool UiButtonRowBase::IsButtonShown(int index) const {
    const kv::controls::RowButton* b = row_.At(index);
    return b && b->shown;
}

bool UiButtonRowBase::IsButtonEnabled(int index) const {
    const kv::controls::RowButton* b = row_.At(index);
    return b && b->enabled;
}

int UiButtonRowBase::OnLButtonDown(UINT, int x, int) {
    KvDropEditFocus();
    // Only x picks the slot. A negative result means no button is tracked, but the touch is still
    // reported as handled.
    pressed_ = row_.TappableAt(x, GetWidth());
    if (pressed_ >= 0) Invalidate();
    return 1;
}

int UiButtonRowBase::OnLButtonDblClk(UINT flags, int x, int y) { return OnLButtonDown(flags, x, y); }

int UiButtonRowBase::OnMouseMove(UINT, int x, int y) {
    if (pressed_ < 0) return 1;
    // SlotAt is used here rather than TappableAt. Staying in the slot keeps the press; leaving it,
    // or leaving the control's height, cancels it for the rest of the touch.
    const bool inside = y >= 0 && y < GetHeight() && row_.SlotAt(x, GetWidth()) == pressed_;
    if (!inside) {
        pressed_ = -1;  // slid off: no tap
        Invalidate();
    }
    return 1;
}

int UiButtonRowBase::OnLButtonUp(UINT, int x, int y) {
    const int index = pressed_;
    // pressed_ is cleared before the tap callback runs. The slot is then checked again with
    // TappableAt, so the release must still fall on a tappable slot with the same index.
    pressed_ = -1;
    if (index < 0) return 1;
    Invalidate();
    if (y < 0 || y >= GetHeight() || row_.TappableAt(x, GetWidth()) != index) return 1;
    OnButtonTap(index);
    return 1;
}

void UiButtonRowBase::OnButtonTap(int index) { KvSendControlCommand(this, index); }

void UiButtonRowBase::OnTouchCancel() {
    if (pressed_ < 0) return;
    pressed_ = -1;
    Invalidate();
}
