// EventIcon: one of the six event icons (kinds 0..5: lunar and Gregorian
// birthdays, weekly and monthly reminders, count-downs, count-ups). Hidden
// while the day has no entry of its kind; with two or more entries it shows
// the count as a badge (white digits on a red disc) in its top-right
// corner. A tap (press and release on the icon) opens the day menu of its
// kind.
#pragma once
#include "widget/ImageElement.h"

class CalendarWidget;

class EventIcon : public ImageElement {
public:
    // The count badge: a disc of red 208, green 36, blue 36 with white digits.
    static constexpr COLORREF kBadgeColor = 0x002424D0;
    static constexpr COLORREF kBadgeTextColor = 0x00FFFFFF;

    EventIcon(CalendarWidget* widget, const ImageLayout* layout);

    // Remembers the kind and, for an icon the layout shows, loads
    // image\signN.png, N = kind + 1. Kinds outside 0..5 are ignored.
    void LoadSignImage(int kind);

    // Inside the shown, visible icon, edges included (widget coordinates).
    bool HitTest(int x, int y) const;

    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;

    int count = 0;
    int kind = 0;
    bool pressed = false;

private:
    CalendarWidget* widget;
};
