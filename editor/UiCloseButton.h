// UiCloseButton: the "×" at the right end of the main window's category bar,
// drawn in the bar's look (card fill, separator along the bottom). Its text
// (关闭) is what the tree dump shows; the picture is the cross alone. A tap is
// reported to the window like any button's.
#pragma once
#include "platform/kv/controls/UiButton.h"

namespace editor {

class UiCloseButton : public UiButton {
public:
    UiCloseButton();
    ~UiCloseButton() override = default;

    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
};

}  // namespace editor
