// UiCheckButton: a button drawn as a tick box followed by its text. The
// window that holds it toggles `ticked` on a tap (the button itself only
// reports the tap).
#pragma once
#include "platform/kv/controls/UiButton.h"

class UiCheckButton : public UiButton {
public:
    UiCheckButton() = default;
    ~UiCheckButton() override = default;

    // Repaints when the state changes.
    void SetTicked(bool value);
    bool IsTicked() const { return ticked; }

    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;

private:
    bool ticked = false;
};
