/*
 * Places a picture from its layout group and owns the loaded ImagingHelper. Pictures are swapped
 * by loading the new one before unloading the old.
 */
#include "widget/ImageElement.h"

#include "platform/kv/base/KvText.h"
#include "widget/model/WidgetFolder.h"

ImageElement::ImageElement(UiWin* parent, const ImageLayout* layout) : layout(layout) {
    // Without these the element is never positioned or added to the parent.
    if (!parent || !layout || !layout->Shown()) return;
    SetPos(layout->X(), layout->Y(), layout->W(), layout->H(), 0);
    parent->AddChild(this);
}

ImageElement::~ImageElement() {
    if (picture) picture->Unload();
}

void ImageElement::ReplacePicture(const std::u16string& file) {
    auto next = std::make_unique<ImagingHelper>();
    next->LoadImageW(widget::folder::File(file.c_str()).c_str(), true, true, true);
    if (picture) picture->Unload();
    picture = std::move(next);
}

void ImageElement::LoadZodiacImage(int index) {
    // zodiacIndex starts at -1, so the first valid index always loads; index 3 loads image\4.png.
    if (index == zodiacIndex) return;
    zodiacIndex = index;
    if (index < 0 || index > 11) {
        if (picture) picture->Unload();
        picture.reset();
        return;
    }
    ReplacePicture(kv::text::Format(u"image\\%d.png", {index + 1}));
}

void ImageElement::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    if (picture && rcWin) picture->Draw(hdc, rcWin, false, false);
}
