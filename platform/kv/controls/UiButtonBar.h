// UiButtonBar: a row of tab buttons, one of them highlighted. A tap on a
// shown, enabled button makes it the highlighted one, repaints the bar and
// reports OnControlCommand(id, index) to the window.
//
// SetButton(index, shown, enabled, text): the first flag shows the button,
// the second enables it; a hidden button keeps its slot. Setting a button
// past the count grows the bar. The highlight starts at button 0.
#pragma once
#include "platform/kv/UiWin.h"
#include "platform/kv/controls/model/ButtonRow.h"

class UiButtonBar : public UiWin {
public:
    UiButtonBar();
    ~UiButtonBar() override;

    void SetButtonCount(int count);
    int GetButtonCount() const { return row_.Count(); }
    BOOL SetButton(int index, bool shown, bool enabled, const char16_t* text);
    BOOL SetButtonText(int index, const char16_t* text);
    // The text of button `index` ("" for none); valid until it changes.
    const char16_t* GetButtonText(int index) const;
    bool IsButtonShown(int index) const;
    bool IsButtonEnabled(int index) const;

    // -1 for none. Does not report a command.
    void SetHighLightButton(int index);
    int GetHighLightButton() const { return row_.Highlight(); }

    const char16_t* GetDumpText() const override;
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    void OnTouchCancel() override;

private:
    kvctl::ButtonRow row_;
    int pressed_ = -1;
    mutable std::u16string dump_;
};
