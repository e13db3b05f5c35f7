// UiToolbar_Text: the bottom toolbar with three text buttons in equal slots.
// SetButton(index, shown, enabled, text) sets a button; SetButtonText
// changes only its text. A button never set stays hidden (empty). A tap on
// a shown, enabled button reports OnControlCommand(id, index) to the window.
// The texts read back exactly as set (the editor reads its mode from them).
#pragma once
#include "platform/kv/UiWin.h"
#include "platform/kv/controls/KvControlTypes.h"
#include "platform/kv/controls/model/ButtonRow.h"

class UiToolbar_Text : public UiWin {
public:
    static constexpr int kButtons = 3;

    UiToolbar_Text();
    ~UiToolbar_Text() override;

    BOOL SetButton(int index, bool shown, bool enabled, const char16_t* text);
    BOOL SetButtonText(int index, const char16_t* text);
    // "" for a button never set or an index outside 0-2.
    const char16_t* GetButtonText(int index) const;
    bool IsButtonShown(int index) const;
    bool IsButtonEnabled(int index) const;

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
