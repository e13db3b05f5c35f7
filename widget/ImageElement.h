// ImageElement: a picture of the widget placed from its layout group; the
// zodiac picture, and the base of the event icons.
#pragma once
#include <memory>

#include "platform/kv/ImagingHelper.h"
#include "platform/kv/UiWin.h"
#include "widget/model/WidgetLayout.h"

class ImageElement : public UiWin {
public:
    // With a parent and a layout whose Show is non-zero the picture takes its
    // place and joins the parent; otherwise it is never placed, painted or
    // touched. Starts without a picture.
    ImageElement(UiWin* parent, const ImageLayout* layout);
    ~ImageElement() override;

    // Shows zodiac picture image\N.png, N = index + 1 (1..12). Reloads only
    // when the index changed; an index outside 0..11 (a day the engine
    // cannot convert) drops the picture.
    void LoadZodiacImage(int index);
    int ZodiacIndex() const { return zodiacIndex; }

    bool Shown() const { return layout && layout->Shown(); }
    bool HasPicture() const { return picture && picture->IsLoaded(); }

    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;

protected:
    // Loads `file` below the widget folder and replaces the current picture.
    void ReplacePicture(const std::u16string& file);

    std::unique_ptr<ImagingHelper> picture;
    const ImageLayout* layout;
    int zodiacIndex = -1;
};
