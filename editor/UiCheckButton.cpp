#include "editor/UiCheckButton.h"

#include "platform/kv/KvDC.h"
#include "platform/kv/controls/KvDrawControl.h"

void UiCheckButton::SetTicked(bool value) {
    if (ticked == value) return;
    ticked = value;
    Invalidate();
}

void UiCheckButton::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    // The tick box in the left 40 px, the text 5 px after it. A disabled box
    // (a birthday always keeps its year) is drawn greyed.
    RECT box{rcWin->left, rcWin->top, rcWin->left + 40, rcWin->bottom};
    KvDrawControl(hdc, &box, KVDC_CHECKBOX, ticked, IsEnabled() ? 0 : KVDC_DISABLED);
    ::SetTextColor(hdc, RGB(0, 0, 0));
    RECT text{rcWin->left + 45, rcWin->top, rcWin->right, rcWin->bottom};
    KvDrawText(hdc, GetText(), &text, DT_VCENTER | DT_WORD_ELLIPSIS);
}
