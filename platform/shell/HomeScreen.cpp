/*
 * Drives the home screen: a strip of kPages pages that slides horizontally, and a status-bar clock
 * refreshed once a minute. A drag moves the strip directly through SetScroll; on release a page is
 * chosen and ScrollToPage animates to it with the scroll timer. Both timers arrive in OnTimer, and
 * PaintWin draws the wallpaper, bar and page dots from the current scroll.
 */
#include "platform/shell/HomeScreen.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "platform/kv/KvDC.h"
#include "platform/kv/KvGestures.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/base/KvText.h"
#include "platform/os/Clock.h"

HomeScreen::HomeScreen(int width, int height) {
    SetPos(0, 0, width, height);
    content_.SetPos(0, 0, width * kPages, height);
    AddChild(&content_);
    // Offset by one screen width, so the hint sits on the second page of the strip.
    secondPageHint_.SetPos(width + 24, kStatusBarHeight + 24, width - 48, 80);
    secondPageHint_.SetText(u"第二屏：向右滑动回到第一屏");
    secondPageHint_.SetTextSize(24);
    secondPageHint_.SetTextColor(RGB(220, 232, 245));
    secondPageHint_.SetDrawTextFormat(DT_CENTER | DT_VCENTER | DT_WORD_ELLIPSIS);
    content_.AddChild(&secondPageHint_);
}

// Both timers are set on this window, so they are stopped before it goes away.
HomeScreen::~HomeScreen() {
    KillTimer(this, kClockTimerId);
    KillTimer(this, kScrollTimerId);
}

POINT HomeScreen::CellOrigin(int column, int row) const {
    return POINT{column * 120, kStatusBarHeight + row * 120};
}

void HomeScreen::StartClock() { ArmClock(); }

void HomeScreen::ArmClock() {
    // One reading gives the status text and the wait until the next minute
    // boundary (the clock wakes once a minute, not every second).
    SYSTEMTIME st;
    GetLocalTime(&st);
    clockText_ = kv::text::Format(u"%02d:%02d", {static_cast<int>(st.wHour), static_cast<int>(st.wMinute)});
    // At 12:34:56.250 the wait is 4 * 1000 - 250 = 3750 ms, landing on the next minute; a zero
    // wait falls back to a full minute.
    UINT ms = (60 - st.wSecond) * 1000 - st.wMilliseconds;
    SetTimer(this, kClockTimerId, ms ? ms : 60000, nullptr);
}

void HomeScreen::SetScroll(int x) {
    // With a 480 px screen and two pages, scroll stays in 0..480 and the strip's left edge sits at
    // -scroll_.
    scroll_ = std::clamp(x, 0, (kPages - 1) * GetWidth());
    content_.SetPos(-scroll_, 0, content_.GetWidth(), content_.GetHeight());
    InvalidateRect(nullptr);  // the page dots
}

void HomeScreen::ScrollToPage(int page, bool animate) {
    page_ = std::clamp(page, 0, kPages - 1);
    targetScroll_ = page_ * GetWidth();
    // Without animation, or when already there, any running slide is stopped and the strip jumps.
    if (!animate || targetScroll_ == scroll_) {
        KillTimer(this, kScrollTimerId);
        SetScroll(targetScroll_);
        return;
    }
    SetTimer(this, kScrollTimerId, 16, nullptr);
}

int HomeScreen::OnTimer(UINT id) {
    if (id == kScrollTimerId) {
        int left = targetScroll_ - scroll_;
        int step = left / 3;
        // Each 16 ms tick covers a third of the remaining distance, but at least 4 px and never
        // past the target: 300 px left moves 100, 66, 44 ...; 10 px left moves 4, 4, 2.
        if (std::abs(step) < 4) step = left > 0 ? std::min(4, left) : std::max(-4, left);
        SetScroll(scroll_ + step);
        if (scroll_ == targetScroll_) KillTimer(this, kScrollTimerId);
        return 0;
    }
    if (id != kClockTimerId) return 0;
    ArmClock();
    RECT bar{0, 0, GetWidth(), kStatusBarHeight};
    InvalidateRect(&bar);
    return 0;
}

bool HomeScreen::InterceptTouch(UiWin*, int dx, int dy) { return KvIsHorizontalSwipe(dx, dy, kSwipeStart); }

int HomeScreen::OnLButtonDown(UINT, int x, int) {
    // Touching stops a slide and records the start, so moves scroll relative to where the strip
    // was at touch-down.
    KillTimer(this, kScrollTimerId);
    dragging_ = true;
    dragX_ = x;
    dragScroll_ = scroll_;
    return 1;
}

int HomeScreen::OnMouseMove(UINT, int x, int) {
    if (dragging_) SetScroll(dragScroll_ - (x - dragX_));
    return 1;
}

int HomeScreen::OnLButtonUp(UINT, int x, int) {
    if (!dragging_) return 0;
    dragging_ = false;
    // A swipe of a sixth of the screen turns the page; less springs back.
    int dx = x - dragX_;
    // The page comes from the scroll at touch-down; with a 480 px screen the threshold is 80 px,
    // so dragging 100 px left from page 0 targets page 1, and ScrollToPage clamps past the last
    // page.
    int page = dragScroll_ / std::max(1, GetWidth());
    if (dx <= -GetWidth() / 6) ++page;
    if (dx >= GetWidth() / 6) --page;
    ScrollToPage(page, true);
    return 1;
}

void HomeScreen::PaintWin(HDC hdc, const RECT* rcWin, const RECT*) {
    cairo_t* cr = hdc->Cairo();
    // Wallpaper: a calm vertical gradient, deep blue to teal.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, rcWin->top, 0, rcWin->bottom);
    cairo_pattern_add_color_stop_rgb(g, 0.0, 0.11, 0.18, 0.33);
    cairo_pattern_add_color_stop_rgb(g, 1.0, 0.09, 0.42, 0.47);
    cairo_rectangle(cr, rcWin->left, rcWin->top, rcWin->right - rcWin->left, rcWin->bottom - rcWin->top);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Status bar.
    RECT bar{rcWin->left, rcWin->top, rcWin->right, rcWin->top + kStatusBarHeight};
    hdc->FillRect(bar, RGB(0, 0, 0), 0.25);
    HFONT f = FontHelper::GetFont(22, FW_BOLD);
    HFONT old = SelectObject(hdc, f);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 255, 255));
    RECT t{bar.left + 16, bar.top, bar.right - 16, bar.bottom};
    DrawText(hdc, clockText_.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    DrawText(hdc, u"homedeck", -1, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    SelectObject(hdc, old);
    DeleteObject(f);
    // Page dots; the current one (nearest to the scroll position) is solid.
    const int current = (scroll_ + GetWidth() / 2) / std::max(1, GetWidth());
    const int cx = (rcWin->left + rcWin->right) / 2, cy = rcWin->bottom - 24;
    for (int p = 0; p < kPages; ++p) {
        // Dots are 20 px apart around the centre; with two pages they sit at -10 and +10.
        int x = cx + (p * 2 - (kPages - 1)) * 10;
        cairo_arc(cr, x, cy, 4, 0, 6.2832);
        cairo_set_source_rgba(cr, 1, 1, 1, p == current ? 0.95 : 0.4);
        cairo_fill(cr);
    }
}
