// The home screen window of homedeck: a wallpaper, a status bar with the
// time, and pages of widgets on a grid of 120 x 120 px cells below it. A
// horizontal swipe (on the wallpaper, or on a widget that has not disabled
// EnableScrollableParent) slides to the neighbouring page.
#pragma once
#include <string>

#include "platform/kv/KvWindow.h"
#include "platform/kv/UiStatic.h"

// The strip of home screen pages (its own class so the tree dump names it).
class HomePages : public UiWin {};

class HomeScreen : public KvWindow {
public:
    static constexpr int kStatusBarHeight = 40;
    static constexpr int kPages = 2;
    static constexpr UINT kClockTimerId = 0x3FFF;   // below the widget pool
    static constexpr UINT kScrollTimerId = 0x3FFE;
    static constexpr int kSwipeStart = 24;         // px of horizontal travel that starts a swipe

    HomeScreen(int width, int height);
    ~HomeScreen() override;

    // The strip of pages; widgets are its children. Page p spans x from
    // p * width. Timers set on the home screen reach widgets inside it.
    UiWin* Content() { return &content_; }
    // Grid cell (column, row) of page 0 -> top-left pixel in Content().
    POINT CellOrigin(int column, int row) const;
    int CurrentPage() const { return page_; }
    // Slides to `page` (animated: a 16 ms timer for about a quarter second).
    void ScrollToPage(int page, bool animate);

    // Starts the status-bar clock (updated at each minute boundary).
    void StartClock();

    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
    int OnTimer(UINT id) override;
    bool InterceptTouch(UiWin* target, int dx, int dy) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;

private:
    // Sets the status-bar text from the clock and arms the next update.
    void ArmClock();
    void SetScroll(int x);
    std::u16string clockText_;
    HomePages content_;
    UiStatic secondPageHint_;
    int scroll_ = 0;       // px of the strip scrolled off to the left
    int page_ = 0;
    int targetScroll_ = 0;
    bool dragging_ = false;
    int dragX_ = 0, dragScroll_ = 0;
};
