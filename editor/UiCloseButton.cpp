/*
 * Paints the close button itself. The base painting runs first, then a card or pressed fill, a
 * one-pixel separator along the bottom edge, and a two-stroke cross whose colour follows the
 * enabled state.
 */
#include "editor/UiCloseButton.h"

#include "platform/kv/KvDC.h"
#include "platform/kv/controls/KvLook.h"

namespace editor {

UiCloseButton::UiCloseButton() {
    SetButtonType(kTypePlain);
    SetText(u"关闭");
}

void UiCloseButton::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    if (!hdc || !rcWin) return;
    const RECT r = *rcWin;
    hdc->FillRect(r, IsPressed() ? kv::look::Pressed() : kv::look::Card());
    hdc->FillRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, kv::look::Separator());
    // A cross of 18 px centred in the button (above the separator).
    const int cx = (r.left + r.right) / 2;
    // The bottom row holds the separator, so cy centres the cross in the rows above it. For
    // example, top 0 and bottom 51 give cy 25.
    const int cy = (r.top + r.bottom - 1) / 2;
    constexpr int kHalf = 9;
    const COLORREF color = IsEnabled() ? kv::look::Text() : kv::look::DisabledText();
    hdc->DrawLine(cx - kHalf, cy - kHalf, cx + kHalf, cy + kHalf, color, 2.5);
    hdc->DrawLine(cx - kHalf, cy + kHalf, cx + kHalf, cy - kHalf, color, 2.5);
}

}  // namespace editor
