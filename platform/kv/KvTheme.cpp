/*
 * Holds the fixed theme palette and the work area, taken from the current loop's screen size, and
 * paints the shared dialog dimming and card; both painters draw nothing on a null device context.
 */
#include "platform/kv/KvTheme.h"

#include "platform/kv/KvMessageLoop.h"

COLORREF KvGetThemeColor(int index) {
    static const COLORREF kColors[] = {
        RGB(244, 245, 247),  // 0 window background
        RGB(47, 123, 246),   // 1 accent
        RGB(34, 34, 34),     // 2 text
        RGB(119, 119, 119),  // 3 secondary text
        RGB(221, 223, 226),  // 4 separators
        RGB(227, 236, 251),  // 5 pressed
        RGB(255, 255, 255),  // 6 card
        RGB(255, 255, 255),  // 7 text on accent
        RGB(0, 0, 0),        // 8 dimming
        RGB(229, 57, 53),    // 9 warning red
    };
    // Out-of-range indexes, e.g. -1 or 10, give the window background.
    if (index < 0 || index >= static_cast<int>(sizeof kColors / sizeof kColors[0])) return kColors[0];
    return kColors[index];
}

RECT KvGetWorkArea() {
    KvMessageLoop* loop = KvMessageLoop::Current();
    int w = loop ? loop->Width() : KvMessageLoop::kDefaultWidth;
    int h = loop ? loop->Height() : KvMessageLoop::kDefaultHeight;
    return RECT{0, 0, w, h};
}

void KvPaintDialogBackdrop(HDC hdc, const RECT& area) {
    if (hdc) hdc->FillRect(area, KvGetThemeColor(8), 0.45);
}

void KvPaintCard(HDC hdc, const RECT& card) {
    if (!hdc) return;
    // A soft shadow one step below, then the card.
    RECT shadow{card.left, card.top + 3, card.right, card.bottom + 3};
    hdc->FillRoundRect(shadow, kv::kCardRadius, RGB(0, 0, 0), 0.18);
    hdc->FillRoundRect(card, kv::kCardRadius, KvGetThemeColor(6));
}
