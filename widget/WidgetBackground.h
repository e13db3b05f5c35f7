// WidgetBackground: the first child of the widget, covering all of it with
// the skin's image\background.png.
#pragma once
#include <memory>

#include "platform/kv/ImagingHelper.h"
#include "platform/kv/UiWin.h"

class WidgetBackground : public UiWin {
public:
    // Loads the picture; StartWidget places the window and adds it.
    WidgetBackground();
    ~WidgetBackground() override;

    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
    bool HasPicture() const { return picture && picture->IsLoaded(); }

private:
    std::unique_ptr<ImagingHelper> picture;
};
