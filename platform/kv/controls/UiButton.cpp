/*
 * Implements a tappable text button. The touch handlers follow one press from down to up and keep
 * pressed_ in step with whether the finger is still inside. Only a release inside an enabled
 * button calls OnTap, which sends command 0 to the window. Each setter stores its value and asks
 * for a repaint. PaintWin picks one of four looks by type_, and any unknown type value gets the
 * secondary look; the text colour is the one set by SetTextColor, or else a default for the type.
 */
#include "platform/kv/controls/UiButton.h"

#include "platform/kv/controls/KvControlCommand.h"
#include "platform/kv/controls/KvDrawControl.h"
#include "platform/kv/controls/KvLook.h"

UiButton::UiButton() = default;
UiButton::~UiButton() = default;

void UiButton::SetButtonType(int type) {
    type_ = type;
    Invalidate();
}

void UiButton::SetText(const char16_t* text) {
    text_ = text ? text : u"";
    Invalidate();
}

void UiButton::SetTextColor(COLORREF color) {
    hasTextColor_ = true;
    textColor_ = color;
    Invalidate();
}

// An explicit colour wins. Otherwise primary buttons use the on-accent colour, plain and value
// buttons the normal text colour, and every other type the accent colour.
COLORREF UiButton::GetTextColor() const {
    if (hasTextColor_) return textColor_;
    if (type_ == kTypePrimary) return kv::look::OnAccent();
    if (type_ == kTypePlain || type_ == kTypeValue) return kv::look::Text();
    return kv::look::Accent();
}

void UiButton::SetTextSize(int height) {
    textSize_ = height;
    Invalidate();
}

void UiButton::SetPressed(bool pressed) {
    // OnMouseMove calls this on every move, so returning early on an unchanged state avoids a
    // repaint for each move.
    if (pressed == pressed_) return;
    pressed_ = pressed;
    Invalidate();
}

int UiButton::OnLButtonDown(UINT, int, int) {
    if (!IsEnabled()) return 0;
    KvDropEditFocus();
    // tracking_ marks that this button owns the touch. Later moves and the release are handled
    // only while it is set.
    tracking_ = true;
    SetPressed(true);
    return 1;
}

// A quick second tap is still a tap.
int UiButton::OnLButtonDblClk(UINT flags, int x, int y) { return OnLButtonDown(flags, x, y); }

int UiButton::OnMouseMove(UINT, int x, int y) {
    if (!tracking_) return 0;
    // The pressed look follows the finger: it goes off when the finger slides out of the bounds
    // and comes back when the finger returns.
    SetPressed(x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight());
    return 1;
}

int UiButton::OnLButtonUp(UINT, int x, int y) {
    if (!tracking_) return 0;
    tracking_ = false;
    const bool inside = x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight();
    SetPressed(false);
    // Enabled is checked again because the button may have been disabled while it was pressed. A
    // release outside only clears the press.
    if (inside && IsEnabled()) OnTap();
    return 1;
}

void UiButton::OnTouchCancel() {
    tracking_ = false;
    SetPressed(false);
}

void UiButton::OnTap() { KvSendControlCommand(this, 0); }

void UiButton::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    if (!hdc || !rcWin) return;
    const RECT r = *rcWin;
    const bool enabled = IsEnabled();
    const int size = textSize_ > 0 ? textSize_ : kv::look::kTextSize;
    COLORREF color = enabled ? GetTextColor() : kv::look::DisabledText();
    // Framed types draw inside a 4 px inset, so a button whose rcWin is {0,0,120,48} gets inner
    // {4,4,116,44}.
    RECT inner{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
    switch (type_) {
        case kTypePlain:
            if (pressed_) hdc->FillRect(r, kv::look::Pressed());
            kv::look::Text(hdc, text_, RECT{r.left + 8, r.top, r.right - 8, r.bottom},
                         DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS, color, size);
            return;
        case kTypePrimary:
            hdc->FillRoundRect(inner, kv::look::kRadius,
                               enabled ? (pressed_ ? RGB(33, 98, 204) : kv::look::Accent())
                                       : RGB(190, 208, 238));
            // On the accent fill, a custom colour is kept only while the button is enabled;
            // otherwise the on-accent colour is used.
            if (!hasTextColor_ || !enabled) color = kv::look::OnAccent();
            kv::look::Text(hdc, text_, inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS,
                         color, size, FW_BOLD);
            return;
        case kTypeValue: {
            hdc->FillRoundRect(inner, kv::look::kRadius, pressed_ ? kv::look::Pressed() : kv::look::Card());
            hdc->StrokeRoundRect(inner, kv::look::kRadius, kv::look::Separator(), 1.5);
            // The value text stops 40 px short of the inner right edge, which leaves room for the
            // 32 px arrow cell from inner.right-36 to inner.right-4.
            RECT text{inner.left + 14, inner.top, inner.right - 40, inner.bottom};
            kv::look::Text(hdc, text_, text, DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS, color, size);
            RECT arrow{inner.right - 36, inner.top, inner.right - 4, inner.bottom};
            KvDrawControl(hdc, &arrow, KVDC_CHEVRON_DOWN, FALSE, enabled ? 0 : KVDC_DISABLED);
            return;
        }
        default:
            hdc->FillRoundRect(inner, kv::look::kRadius, pressed_ ? kv::look::Pressed() : kv::look::Card());
            hdc->StrokeRoundRect(inner, kv::look::kRadius, enabled ? kv::look::Accent() : kv::look::Separator(),
                                 1.5);
            kv::look::Text(hdc, text_, inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS,
                         color, size);
            return;
    }
}
