// UiStatic: a window that paints one text with its own size, weight, colour
// and DrawText format, over a transparent background.
#pragma once
#include <string>

#include "platform/kv/UiWin.h"

class UiStatic : public UiWin {
public:
    UiStatic() = default;
    ~UiStatic() override = default;

    // Setting a text does not repaint by itself; callers invalidate.
    void SetText(const char16_t* text);
    void SetWindowTextW(const char16_t* text) { SetText(text); }
    const char16_t* GetText() const { return text_.c_str(); }

    void SetTextSize(int height) { textSize_ = height; }
    int GetTextSize() const { return textSize_; }
    void SetTextColor(COLORREF color) { textColor_ = color; }
    COLORREF GetTextColor() const { return textColor_; }
    void SetTextWeight(int weight) { textWeight_ = weight; }
    int GetTextWeight() const { return textWeight_; }
    void SetDrawTextFormat(UINT format) { format_ = format; }
    UINT GetDrawTextFormat() const { return format_; }

    const char16_t* GetDumpText() const override { return text_.c_str(); }
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;

private:
    std::u16string text_;
    int textSize_ = 20;
    int textWeight_ = FW_NORMAL;
    COLORREF textColor_ = RGB(0, 0, 0);
    UINT format_ = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
};
