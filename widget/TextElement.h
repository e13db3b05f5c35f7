// TextElement: one text line of the widget, placed and styled from its
// layout group; a text too long for its box is cut with an ellipsis. All
// drawing is UiStatic's.
#pragma once
#include "platform/kv/UiStatic.h"
#include "widget/model/WidgetLayout.h"

class TextElement : public UiStatic {
public:
    // With a parent and a layout whose Show is non-zero the line takes its
    // place, size and style and joins the parent; otherwise it is never
    // placed, painted or touched. The layout is borrowed in every case.
    TextElement(UiWin* parent, const TextLayout* layout);
    ~TextElement() override;

    bool Shown() const { return layout && layout->Shown(); }

protected:
    const TextLayout* layout;
};
