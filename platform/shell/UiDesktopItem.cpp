/*
 * The base desktop item: it draws a tile, ignores notifications and measures 1 x 1.
 */
#include "platform/shell/UiDesktopItem.h"

#include "platform/kv/KvDC.h"

void UiDesktopItem::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    if (!hdc || !rcWin) return;
    // Inset 6 px on each side: a 120 x 120 cell gets a 108 x 108 panel.
    RECT r{rcWin->left + 6, rcWin->top + 6, rcWin->right - 6, rcWin->bottom - 6};
    hdc->FillRoundRect(r, 18, RGB(255, 255, 255), 0.18);
}

int UiDesktopItem::OnNotify(UINT, void*) { return 0; }

void UiDesktopItem::GetGridSize(int* width, int* height) {
    if (width) *width = 1;
    if (height) *height = 1;
}
