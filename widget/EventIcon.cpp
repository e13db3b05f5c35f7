/*
 * Draws one event icon and, when two or more entries are due, a count badge over it. A press and a
 * release both inside the icon ask the widget for the day menu of the stored kind.
 */
#include "widget/EventIcon.h"

#include <algorithm>

#include "platform/kv/FontHelper.h"
#include "platform/kv/KvDC.h"
#include "platform/kv/base/KvText.h"
#include "widget/CalendarWidget.h"

EventIcon::EventIcon(CalendarWidget* widget, const ImageLayout* layout)
    : ImageElement(widget, layout), widget(widget) {}

void EventIcon::LoadSignImage(int newKind) {
    // A rejected kind leaves both the stored kind and the picture unchanged.
    if (newKind < 0 || newKind > 5) return;
    kind = newKind;
    if (!Shown()) return;  // an icon the layout leaves out is never drawn
    ReplacePicture(kv::text::Format(u"image\\sign%d.png", {newKind + 1}));
}

bool EventIcon::HitTest(int x, int y) const {
    if (!Shown() || !IsVisible()) return false;
    return GetPosX() <= x && x <= GetPosX() + GetWidth() && GetPosY() <= y && y <= GetPosY() + GetHeight();
}

void EventIcon::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    ImageElement::PaintWin(hdc, rcWin, rcUpdate);
    if (count < 2 || !hdc || !rcWin) return;
    // The count as white digits on a filled red disc (a pill for wider
    // numbers) in the icon's top-right corner: legible on any picture and
    // any background.
    HFONT font = FontHelper::GetFont(GetHeight() / 2, FW_BOLD, 0, 0, 0, 0);
    HFONT old = SelectObject(hdc, font);
    char16_t text[16];
    kv::text::Format(text, 16, u"%d", {count});
    const SIZE ink = hdc->MeasureText(text);
    // Example: height 32 gives a 16 px font and d = 18. An ink width of 18 gives w = max(18, 27) =
    // 27, capped at the icon width.
    const int d = std::max(GetHeight() / 2 + 2, 1);
    const int w = std::min(std::max(d, static_cast<int>(ink.cx) + d / 2), GetWidth());
    const RECT disc{rcWin->left + GetWidth() - w, rcWin->top, rcWin->left + GetWidth(), rcWin->top + d};
    // A radius of d/2 gives a circle when w equals d and a pill when w is wider.
    hdc->FillRoundRect(disc, d / 2, kBadgeColor);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, kBadgeTextColor);
    RECT r = disc;
    DrawText(hdc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    SelectObject(hdc, old);
    DeleteObject(font);
}

int EventIcon::OnLButtonDown(UINT flags, int x, int y) {
    pressed = HitTest(x, y);
    return pressed ? 1 : 0;
}

int EventIcon::OnLButtonUp(UINT flags, int x, int y) {
    // A release outside the icon cancels the tap.
    if (!pressed || !HitTest(x, y)) return 0;
    if (widget) widget->ShowDayMenu(kind);
    return 1;
}
