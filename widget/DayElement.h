// DayElement: the big day number, which is also a wheel. Dragging it
// vertically rolls to the following days (down) or the preceding ones (up),
// each full height passed stepping one more day and updating the year-month
// line at once. On release a 50 ms animation either springs back (less than
// half a height rolled) or completes the roll, decelerating to 4 px a tick;
// then the whole widget shows the chosen day for ten ticks of its clock.
//
//   idle --down inside--> dragging --up--> animating --done--> settled
//     ^                                                          |
//     +------------------- ResetToToday (widget) ----------------+
//
// The element holds its own identifier (from SW_GetFreeID) for its
// animation timer, set on the widget's parent window. The destructor stops
// that timer, so no tick can reach a destroyed element.
#pragma once
#include <cstdint>

#include "calendar/SolarDate.h"
#include "widget/TextElement.h"

class CalendarWidget;

class DayElement : public TextElement {
public:
    static constexpr UINT kAnimationPeriodMs = 50;
    static constexpr int kDeadZoneRight = 20;  // px at the right edge that start no drag
    static constexpr int kMinStep = 10;        // px per tick right after the release
    static constexpr int kEndStep = 4;         // px per tick the roll slows down to
    // Grey of the rolling pair: red, green and blue 128.
    static constexpr COLORREF kRollingColor = 8421504;
    // The browsed-day plate: opacity and padding around the digits.
    static constexpr double kCueAlpha = 0.22;
    static constexpr int kCuePadding = 8;

    DayElement(CalendarWidget* widget, const TextLayout* layout);
    ~DayElement() override;

    // Inside the shown, visible element except its rightmost 20 pixels
    // (widget coordinates, edges included).
    bool HitTest(int x, int y) const;

    // Back to the plain day number of today; the widget's next refresh paints.
    void ResetToToday();

    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnTimer(UINT id) override;

    bool IsAnimating() const { return animating; }
    // The settled number stands for another day than today: it is drawn on a
    // translucent plate so that a browsed day is not taken for today.
    bool ShowsBrowseCue() const;

    int pressY = 0;
    int step = 0;
    bool pressed = false;
    DWORD pressTime = 0;
    int lastDelta = 0;
    int scrollOffset = 0;
    int direction = 0;
    bool browsing = false;
    int turnY = 0;
    bool settled = false;
    SolarDate upperDate{};
    SolarDate lowerDate{};
    int settledDay = 0;

private:
    void DragStep(int y);
    void AnimationTick();
    void StopAnimation();
    void PaintBrowseCue(HDC hdc, const RECT& win, const char16_t* text);
    static SolarDate Today();
    static SolarDate Next(SolarDate d);
    static SolarDate Previous(SolarDate d);

    CalendarWidget* widget;
    bool animating = false;
};
