// UiButton: a tappable button with a text. A tap (touch down and up inside
// it, while enabled) is reported to its window as OnControlCommand(id, 0).
//
// Button types:
//   0  plain: no frame; a light fill while pressed (tick boxes draw themselves)
//   1  primary: accent fill, light centred text
//   2  secondary (default): card with a border, accent centred text
//   9  value field: card with a border, the value left-aligned, an arrow at
//      the right (a button that opens a choice, such as a menu or a picker)
#pragma once
#include <string>

#include "platform/kv/UiWin.h"

class UiButton : public UiWin {
public:
    static constexpr int kTypePlain = 0;
    static constexpr int kTypePrimary = 1;
    static constexpr int kTypeSecondary = 2;
    static constexpr int kTypeValue = 9;

    UiButton();
    ~UiButton() override;

    void SetButtonType(int type);

    // Null clears the text. Repaints the button.
    void SetText(const char16_t* text);
    void SetWindowTextW(const char16_t* text) { SetText(text); }
    const char16_t* GetText() const { return text_.c_str(); }
    int GetTextLength() const { return static_cast<int>(text_.size()); }

    void SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    void SetTextSize(int height);
    int GetTextSize() const { return textSize_; }

    bool IsPressed() const { return pressed_; }

    const char16_t* GetDumpText() const override { return text_.c_str(); }
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    void OnTouchCancel() override;

protected:
    // A completed tap: reports OnControlCommand(id, 0) to the window.
    virtual void OnTap();

private:
    void SetPressed(bool pressed);
    std::u16string text_;
    int type_ = kTypeSecondary;
    bool hasTextColor_ = false;
    COLORREF textColor_ = 0;
    int textSize_ = 0;  // 0: the control font size
    bool pressed_ = false;
    bool tracking_ = false;
};
