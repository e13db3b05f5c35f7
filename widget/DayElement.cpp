/*
 * Turns the day number into a drag-driven wheel of two dates, upperDate drawn above lowerDate.
 * OnLButtonDown seeds both from the widget's shown date, and each OnMouseMove runs DragStep, which
 * advances the pair one day per element height passed. OnLButtonUp turns the drag speed into a
 * per-tick step and starts a timer keyed by the element's own ID. AnimationTick runs on each timer
 * tick and moves scrollOffset until it passes an edge, then collapses the pair onto one date and
 * hands it to the widget. PaintWin draws the plain text when not browsing, the two rolling numbers
 * while unsettled, and the settled day otherwise.
 */
#include "widget/DayElement.h"

#include <algorithm>

#include "platform/kv/FontHelper.h"
#include "platform/kv/KvDC.h"
#include "platform/kv/KvWindow.h"
#include "platform/kv/base/KvText.h"
#include "platform/os/Clock.h"
#include "platform/shell/ShellWidget.h"
#include "widget/CalendarWidget.h"

DayElement::DayElement(CalendarWidget* widget, const TextLayout* layout)
    : TextElement(widget, layout), widget(widget) {
    upperDate = Today();
    lowerDate = upperDate;
    // The ID doubles as the animation timer's ID and is given back in the destructor.
    SetID(SW_GetFreeID());
}

DayElement::~DayElement() {
    // Stopping first kills the timer while GetID still names it.
    StopAnimation();
    SW_ReleaseID(GetID());
}

SolarDate DayElement::Today() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    return SolarDate{st.wYear, st.wMonth, st.wDay, 0};
}

SolarDate DayElement::Next(SolarDate d) {
    calendar::SystemTime t{static_cast<uint16_t>(d.year), static_cast<uint16_t>(d.month), 0,
                           static_cast<uint16_t>(d.day)};
    // StepDay moves t by one day: forward with false, backward with true in Previous.
    StepDay(&t, false);
    return SolarDate{t.year, t.month, t.day, 0};
}

SolarDate DayElement::Previous(SolarDate d) {
    calendar::SystemTime t{static_cast<uint16_t>(d.year), static_cast<uint16_t>(d.month), 0,
                           static_cast<uint16_t>(d.day)};
    StepDay(&t, true);
    return SolarDate{t.year, t.month, t.day, 0};
}

bool DayElement::HitTest(int x, int y) const {
    // A zero height is refused because DragStep takes the drag distance modulo the height.
    if (!Shown() || !IsVisible() || GetHeight() <= 0) return false;
    return GetPosX() <= x && x <= GetPosX() + GetWidth() - kDeadZoneRight && GetPosY() <= y &&
           y <= GetPosY() + GetHeight();
}

void DayElement::ResetToToday() {
    browsing = false;
    settled = false;
    upperDate = Today();
    lowerDate = upperDate;
}

int DayElement::OnLButtonDown(UINT flags, int x, int y) {
    // Only a press inside arms the drag; moves and the release are ignored otherwise.
    pressed = HitTest(x, y);
    if (!pressed) return 0;
    StopAnimation();  // the new drag takes over from a roll still running
    // The roll starts from the day the widget shows, which moves on by
    // itself at midnight while the number stays idle.
    if (widget && widget->shownDate.month != 0) {
        upperDate = SolarDate{widget->shownDate.year, widget->shownDate.month, widget->shownDate.day, 0};
        lowerDate = upperDate;
    }
    lastDelta = 0;
    scrollOffset = 0;
    direction = 0;
    pressY = y;
    // turnY starts at the press point, so until the first reversal the fling distance is measured
    // from the press.
    turnY = y;
    pressTime = GetTickCount();
    browsing = true;
    settled = false;
    return 1;
}

int DayElement::OnMouseMove(UINT flags, int x, int y) {
    const int base = TextElement::OnMouseMove(flags, x, y);
    if (!pressed) return base;
    DragStep(y);
    return 1;
}

void DayElement::DragStep(int y) {
    const int h = GetHeight();
    // Example, h = 60, press at 100: a move to 140 gives delta 80, opens direction 1 with lower =
    // old upper and upper = Next, and leaves offset 20. A move to 160 gives delta 120; 20 > 120 %
    // 60 = 0 counts one wrap and steps the pair again.
    const int delta = 2 * (y - pressY);  // the numbers move twice as far as the finger
    if (direction == 0) {
        if (delta > 0) {
            lowerDate = upperDate;
            upperDate = Next(upperDate);
            direction = 1;
        } else if (delta < 0) {
            upperDate = lowerDate;
            lowerDate = Previous(lowerDate);
            direction = -1;
        }
    } else if (direction > 0) {
        // A reversal only records the turn; the pair stays as it is.
        if (lastDelta > delta) {  // the finger turned back
            direction = -1;
            turnY = y;
        } else if (scrollOffset > delta % h) {  // a whole height has been passed
            lowerDate = upperDate;
            upperDate = Next(upperDate);
            // The drag passes false here and the settle passes true.
            if (widget) widget->ShowDate(lowerDate, false);
        }
    } else {
        if (lastDelta < delta) {
            direction = 1;
            turnY = y;
        } else if (scrollOffset < delta % h) {
            upperDate = lowerDate;
            lowerDate = Previous(lowerDate);
            if (widget) widget->ShowDate(upperDate, false);
        }
    }
    lastDelta = delta;
    scrollOffset = delta % h;  // truncating: the sign follows delta
    Invalidate();
}

int DayElement::OnLButtonUp(UINT flags, int x, int y) {
    if (!pressed) return 0;
    // Fling speed: ten times the pixels since the last turn per elapsed
    // millisecond, at least kMinStep. A release in the same millisecond as
    // the press, or a release behind the turning point, takes the minimum.
    const int distance = direction > 0 ? y - turnY : turnY - y;
    // Unsigned subtraction keeps elapsed right across a tick-count wrap.
    const DWORD elapsed = GetTickCount() - pressTime;
    int64_t speed = kMinStep;
    // Example: 300 px in 100 ms gives 30 px per tick, while 90 px in 300 ms gives 3 and is raised
    // to kMinStep.
    if (elapsed > 0 && distance > 0) speed = (10 * static_cast<int64_t>(distance)) / elapsed;
    step = speed < kMinStep ? kMinStep : static_cast<int>(speed > INT32_MAX ? INT32_MAX : speed);
    pressed = false;
    if (widget && widget->GetParentWnd()) {
        SetTimer(widget->GetParentWnd(), GetID(), kAnimationPeriodMs, nullptr);
        animating = true;
    } else {
        // No window to time the roll: finish it at once.
        while (browsing && !settled) AnimationTick();
    }
    return 1;
}

int DayElement::OnTimer(UINT id) {
    // Ticks for other IDs are ignored, and 0 is returned either way.
    if (id == GetID() && animating) AnimationTick();
    return 0;
}

void DayElement::StopAnimation() {
    // The flag makes repeated stops harmless, and no kill is made for a timer that was never set.
    if (!animating) return;
    animating = false;
    if (widget && widget->GetParentWnd()) KillTimer(widget->GetParentWnd(), GetID());
}

void DayElement::AnimationTick() {
    const int h = GetHeight();
    // Speed falls one pixel per tick down to kEndStep; a step of 10 moves 9 on the first tick.
    if (step > kEndStep) --step;
    bool finished = false;
    bool chooseUpper = false;
    if (direction > 0) {
        // Example, h = 60: offset 20 springs back below 0 and keeps the lower date, while offset
        // 40 runs past 60 and takes the upper one.
        if (scrollOffset < h / 2) {
            scrollOffset -= step;
            finished = scrollOffset < 0;  // keeps the lower date
        } else {
            scrollOffset += step;
            finished = chooseUpper = scrollOffset > h;
        }
    } else {
        // Mirror for negative offsets: -20 rises past 0 and takes the upper date, while -40 falls
        // past -60 and keeps the lower one.
        if (-scrollOffset < h / 2) {
            scrollOffset += step;
            finished = chooseUpper = scrollOffset > 0;
        } else {
            scrollOffset -= step;
            finished = scrollOffset < -h;  // keeps the lower date
        }
    }
    if (!finished) {
        Invalidate();
        return;
    }
    StopAnimation();
    // Both slots then hold the chosen date, so a new press starts from it.
    if (chooseUpper) lowerDate = upperDate;
    else upperDate = lowerDate;
    const SolarDate chosen = upperDate;
    settled = true;
    settledDay = chosen.day;
    if (widget) widget->ShowDate(chosen, true);
}

bool DayElement::ShowsBrowseCue() const {
    if (!browsing || !settled) return false;
    const SolarDate today = Today();
    // Compared with the clock at each call, so the cue follows midnight.
    return upperDate.year != today.year || upperDate.month != today.month || upperDate.day != today.day;
}

void DayElement::PaintBrowseCue(HDC hdc, const RECT& win, const char16_t* text) {
    // A translucent plate in the number's colour behind the digits, placed
    // by the element's horizontal alignment and kept inside the element.
    const SIZE ink = hdc->MeasureText(text);
    const int winW = win.right - win.left;
    const int winH = win.bottom - win.top;
    // Example: ink 40×48 with padding 8 gives w = 56 and h = 48·3/4 + 16 = 52, each capped at the
    // element.
    const int w = std::min(winW, static_cast<int>(ink.cx) + 2 * kCuePadding);
    const int h = std::min(winH, static_cast<int>(ink.cy) * 3 / 4 + 2 * kCuePadding);
    const UINT format = GetDrawTextFormat();
    int left = win.left;
    // DT_LEFT and DT_TOP are zero, so left and top are the fallbacks.
    if (format & DT_CENTER) left = win.left + (winW - w) / 2;
    else if (format & DT_RIGHT) left = win.right - w;
    int top = win.top;
    if (format & DT_VCENTER) top = win.top + (winH - h) / 2;
    else if (format & DT_BOTTOM) top = win.bottom - h;
    const RECT plate{left, top, left + w, top + h};
    // Corner radius is a fifth of the shorter side, 10 for the 56×52 plate.
    hdc->FillRoundRect(plate, std::min(w, h) / 5, GetTextColor(), kCueAlpha);
}

void DayElement::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    if (!browsing) {
        TextElement::PaintWin(hdc, rcWin, rcUpdate);
        return;
    }
    if (!hdc || !rcWin) return;
    SetBkMode(hdc, TRANSPARENT);
    // The font is created for each paint and deleted only after the old one is selected back.
    HFONT font = FontHelper::GetFont(GetTextSize(), GetTextWeight(), 0, 0, 0, 0);
    HFONT old = SelectObject(hdc, font);
    char16_t text[16];
    if (settled) {
        kv::text::Format(text, 16, u"%d", {settledDay});
        if (ShowsBrowseCue()) PaintBrowseCue(hdc, *rcWin, text);
        ::SetTextColor(hdc, GetTextColor());
        RECT r = *rcWin;
        DrawText(hdc, text, -1, &r, GetDrawTextFormat());
    } else {
        ::SetTextColor(hdc, kRollingColor);
        const int height = rcWin->bottom - rcWin->top;
        // Negative offsets are mapped into 0..height. Example, height 60 and offset -20: o = 40,
        // so upper covers top-20..top+40 and lower covers top+40..bottom+40.
        const int o = scrollOffset < 0 ? scrollOffset + height : scrollOffset;
        RECT upper{rcWin->left, rcWin->top - height + o, rcWin->right, rcWin->top + o};
        kv::text::Format(text, 16, u"%d", {upperDate.day});
        DrawText(hdc, text, -1, &upper, GetDrawTextFormat());
        RECT lower{rcWin->left, rcWin->top + o, rcWin->right, rcWin->bottom + o};
        kv::text::Format(text, 16, u"%d", {lowerDate.day});
        DrawText(hdc, text, -1, &lower, GetDrawTextFormat());
    }
    SelectObject(hdc, old);
    DeleteObject(font);
}
