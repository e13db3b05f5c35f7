#include "widget/EventIcon.h"

#include "platform/kv/FontHelper.h"
#include "platform/kv/KvDC.h"
#include "platform/kv/base/KvText.h"
#include "widget/CalendarWidget.h"

EventIcon::EventIcon(CalendarWidget* widget, const ImageLayout* layout)
    : ImageElement(widget, layout), widget(widget) {}

void EventIcon::LoadSignImage(int newKind) {
    if (newKind < 0 || newKind > 5) return;
    kind = newKind;
    if (!Shown()) return;  // an icon the layout leaves out is never drawn
    ReplacePicture(kvtext::Format(u"image\\sign%d.png", {newKind + 1}));
}

bool EventIcon::HitTest(int x, int y) const {
    if (!Shown() || !IsVisible()) return false;
    return GetPosX() <= x && x <= GetPosX() + GetWidth() && GetPosY() <= y && y <= GetPosY() + GetHeight();
}

void EventIcon::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    ImageElement::PaintWin(hdc, rcWin, rcUpdate);
    if (count < 2 || !hdc || !rcWin) return;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, kBadgeColor);
    RECT r{rcWin->left + 2, rcWin->top, rcWin->left + GetWidth() - 2, rcWin->top + GetHeight() - 2};
    HFONT font = FontHelper::GetFont(GetHeight() / 2, FW_NORMAL, 0, 0, 0, 0);
    HFONT old = SelectObject(hdc, font);
    char16_t text[16];
    kvtext::Format(text, 16, u"%d", {count});
    DrawText(hdc, text, -1, &r, DT_RIGHT);
    SelectObject(hdc, old);
    DeleteObject(font);
}

int EventIcon::OnLButtonDown(UINT flags, int x, int y) {
    pressed = HitTest(x, y);
    return pressed ? 1 : 0;
}

int EventIcon::OnLButtonUp(UINT flags, int x, int y) {
    if (!pressed || !HitTest(x, y)) return 0;
    if (widget) widget->ShowDayMenu(kind);
    return 1;
}
