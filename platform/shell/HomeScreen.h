// The home screen window of homedeck: a wallpaper, a status bar with the
// time, and the widgets laid out on a grid of 120 x 120 px cells below it.
#pragma once
#include <string>

#include "platform/kv/KvWindow.h"

class HomeScreen : public KvWindow {
public:
    static constexpr int kStatusBarHeight = 40;
    static constexpr UINT kClockTimerId = 0x3FFF;  // below the widget pool

    HomeScreen(int width, int height);
    ~HomeScreen() override;

    // Grid cell (column, row) -> top-left pixel of the cell on the screen.
    POINT CellOrigin(int column, int row) const;

    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
    int OnTimer(UINT id) override;

    // Starts the status-bar clock (updated at each minute boundary).
    void StartClock();

private:
    void ArmClock();
    std::u16string clockText_;
};
