// UiButtonRowBase: what UiButtonBar and UiToolbar_Text share: a row of text
// buttons in equal slots (kv::controls::ButtonRow), their setters and getters, and
// the touch handling. A tap (down and up on the same shown, enabled button,
// not slid off it) calls OnButtonTap(index), which by default reports
// OnControlCommand(id, index) to the window. Subclasses paint the row and
// write its dump text.
#pragma once
#include <string>

#include "platform/kv/UiWin.h"
#include "platform/kv/controls/model/ButtonRow.h"

class UiButtonRowBase : public UiWin {
public:
    ~UiButtonRowBase() override;

    BOOL SetButton(int index, bool shown, bool enabled, const char16_t* text);
    BOOL SetButtonText(int index, const char16_t* text);
    // The text of button `index` ("" for none); valid until it changes.
    const char16_t* GetButtonText(int index) const;
    bool IsButtonShown(int index) const;
    bool IsButtonEnabled(int index) const;

    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    void OnTouchCancel() override;

protected:
    // `fixedCount` as for kv::controls::ButtonRow (-1: the row grows).
    explicit UiButtonRowBase(int fixedCount);
    // A completed tap on button `index`, after the repaint was asked for.
    virtual void OnButtonTap(int index);

    kv::controls::ButtonRow row_;
    int pressed_ = -1;  // the button under a touch, -1 for none
    mutable std::u16string dump_;
};
