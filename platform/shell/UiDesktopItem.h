// UiDesktopItem: anything placed on the home screen (widgets are the only
// kind here). It measures itself in grid cells of 120 x 120 pixels.
#pragma once
#include "platform/kv/UiWin.h"

constexpr int kGridCellPixels = 120;
constexpr int kDesktopItemWidget = 1;

class UiDesktopItem : public UiWin {
public:
    UiDesktopItem() = default;
    ~UiDesktopItem() override = default;

    // Draws the home screen's item tile (a translucent rounded panel) under
    // the item's children. Items with their own background skip it by
    // calling UiWin::PaintWin.
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;

    // A notification from the home screen (none are sent yet); returns 0.
    virtual int OnNotify(UINT code, void* data);
    // Width and height in grid cells; the base item is 1 x 1.
    virtual void GetGridSize(int* width, int* height);
    virtual int GetDesktopItemType() { return kDesktopItemWidget; }
    // The home screen's record of the item (opaque to the item): accepted
    // and unused.
    virtual void SetDesktopItem(void* item) {}
};
