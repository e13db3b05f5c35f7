// UiButtonBar: a row of tab buttons, one of them highlighted. A tap on a
// shown, enabled button makes it the highlighted one, repaints the bar and
// reports OnControlCommand(id, index) to the window.
//
// SetButton(index, shown, enabled, text): the first flag shows the button,
// the second enables it; a hidden button keeps its slot. Setting a button
// past the count grows the bar. The highlight starts at button 0.
#pragma once
#include "platform/kv/controls/UiButtonRowBase.h"

class UiButtonBar : public UiButtonRowBase {
public:
    UiButtonBar();
    ~UiButtonBar() override;

    void SetButtonCount(int count);
    int GetButtonCount() const { return row_.Count(); }

    // -1 for none. Does not report a command.
    void SetHighLightButton(int index);
    int GetHighLightButton() const { return row_.Highlight(); }

    const char16_t* GetDumpText() const override;
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;

protected:
    void OnButtonTap(int index) override;
};
