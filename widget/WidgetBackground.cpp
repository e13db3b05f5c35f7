/*
 * Loads the skin's background picture once, draws it into the window rect on every paint, and
 * unloads it on destruction.
 */
#include "widget/WidgetBackground.h"

#include "widget/model/WidgetFolder.h"

WidgetBackground::WidgetBackground() : picture(std::make_unique<ImagingHelper>()) {
    picture->LoadImageW(widget::folder::File(u"image\\background.png").c_str(), true, true, true);
}

WidgetBackground::~WidgetBackground() {
    if (picture) picture->Unload();
}

void WidgetBackground::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    if (picture && rcWin) picture->Draw(hdc, rcWin, false, false);
}
