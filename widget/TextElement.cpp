#include "widget/TextElement.h"

TextElement::TextElement(UiWin* parent, const TextLayout* layout) : layout(layout) {
    if (!parent || !layout || !layout->Shown()) return;
    SetPos(layout->X(), layout->Y(), layout->W(), layout->H(), 0);
    SetTextSize(layout->FontSize());
    SetTextColor(static_cast<COLORREF>(layout->Color()));
    // A text longer than its box ends with "…" inside the box instead of
    // running over its edges.
    SetDrawTextFormat(static_cast<UINT>(layout->Alignment()) | DT_END_ELLIPSIS);
    SetTextWeight(layout->Weight());
    parent->AddChild(this);
}

TextElement::~TextElement() = default;
