// UiToolbar_Text: the bottom toolbar with three text buttons in equal slots.
// SetButton(index, shown, enabled, text) sets a button; SetButtonText
// changes only its text. A button never set stays hidden (empty). A tap on
// a shown, enabled button reports OnControlCommand(id, index) to the window.
// The texts read back exactly as set (the editor reads its mode from them);
// GetButtonText gives "" for a button never set or an index outside 0-2.
#pragma once
#include "platform/kv/controls/KvControlTypes.h"
#include "platform/kv/controls/UiButtonRowBase.h"

class UiToolbar_Text : public UiButtonRowBase {
public:
    static constexpr int kButtons = 3;

    UiToolbar_Text();
    ~UiToolbar_Text() override;

    const char16_t* GetDumpText() const override;
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
};
