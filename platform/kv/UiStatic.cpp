/*
 * Paints the text over the base background, in a font made for its size and weight, restoring the
 * DC's font, background mode and colour afterwards; a null text is stored as empty.
 */
#include "platform/kv/UiStatic.h"

#include "platform/kv/KvDC.h"

void UiStatic::SetText(const char16_t* text) { text_ = text ? text : u""; }

void UiStatic::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    if (!hdc || !rcWin || text_.empty()) return;
    HFONT font = FontHelper::GetFont(textSize_, textWeight_, 0, 0, 0, 0);
    HFONT old = SelectObject(hdc, font);
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColor = ::SetTextColor(hdc, textColor_);
    RECT r = *rcWin;
    DrawText(hdc, text_.c_str(), -1, &r, format_);
    ::SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    SelectObject(hdc, old);
    DeleteObject(font);
}
