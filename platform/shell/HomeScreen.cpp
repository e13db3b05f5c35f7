#include "platform/shell/HomeScreen.h"

#include <cairo.h>

#include "platform/kv/KvDC.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/base/KvText.h"
#include "platform/os/Clock.h"

HomeScreen::HomeScreen(int width, int height) { SetPos(0, 0, width, height); }

HomeScreen::~HomeScreen() { KillTimer(this, kClockTimerId); }

POINT HomeScreen::CellOrigin(int column, int row) const {
    return POINT{column * 120, kStatusBarHeight + row * 120};
}

void HomeScreen::StartClock() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    clockText_ = kvtext::Format(u"%02d:%02d", {static_cast<int>(st.wHour), static_cast<int>(st.wMinute)});
    ArmClock();
}

void HomeScreen::ArmClock() {
    // Wake once at the next minute boundary, not every second.
    SYSTEMTIME st;
    GetLocalTime(&st);
    UINT ms = (60 - st.wSecond) * 1000 - st.wMilliseconds;
    SetTimer(this, kClockTimerId, ms ? ms : 60000, nullptr);
}

int HomeScreen::OnTimer(UINT id) {
    if (id != kClockTimerId) return 0;
    SYSTEMTIME st;
    GetLocalTime(&st);
    clockText_ = kvtext::Format(u"%02d:%02d", {static_cast<int>(st.wHour), static_cast<int>(st.wMinute)});
    InvalidateRect(nullptr);
    ArmClock();
    return 0;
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
}
