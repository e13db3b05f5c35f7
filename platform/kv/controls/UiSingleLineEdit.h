// UiSingleLineEdit: a one-line text field. A tap gives it the keyboard focus
// and places the caret; typed and input-method text (SDL text input) is
// inserted at the caret; Backspace, Delete, Left, Right, Home and End edit
// and move by whole characters; Return or Escape ends the editing and goes
// on to the window (a dialog confirms or cancels), as does Tab.
//
// SetMaxChars limits what the user enters, in characters (a surrogate pair,
// an emoji sequence or a letter with its marks counts as one and is never
// split). SetText keeps a program's text whole even past the limit. Input
// refused at the limit is shown: the count and the underline turn red until
// the next edit that fits.
//
// SetLeftInvalid(w): the left w pixels carry no input text. SetTip2(tip,
// inside): with `inside` false and a left zone, the tip is the field's
// caption in that zone; otherwise (or with `inside` true) it is a
// placeholder in the input area while the text is empty.
#pragma once
#include <string>

#include "platform/kv/UiWin.h"
#include "platform/kv/controls/model/EditTextModel.h"

class UiSingleLineEdit : public UiWin {
public:
    UiSingleLineEdit();
    ~UiSingleLineEdit() override;

    void SetText(const char16_t* text);
    void SetWindowTextW(const char16_t* text) { SetText(text); }
    const char16_t* GetText() const { return model_.Text().c_str(); }
    // Length in UTF-16 units.
    int GetTextLength() const { return static_cast<int>(model_.Text().size()); }

    // At most `count` characters entered by the user; 0 = no limit.
    void SetMaxChars(int count);
    int GetMaxChars() const { return model_.MaxChars(); }
    void SetTip2(const char16_t* tip, bool inside);
    bool IsTipShownAsPlaceholder() const;
    // A hint in the input area while the text is empty, for a field whose
    // tip is its caption.
    void SetPlaceholder(const char16_t* text) { placeholder_ = text ? text : u""; }
    const std::u16string& GetPlaceholder() const { return placeholder_; }
    // The last input did not fit under the limit (was cut or dropped).
    bool WasInputRefused() const { return refused_; }
    void SetLeftInvalid(int width);
    void SetTextSize(int height);
    int GetTextSize() const { return textSize_; }
    void SetTextColor(COLORREF color);

    // Caret position in UTF-16 units (always on a character boundary).
    int GetCaret() const { return static_cast<int>(model_.Caret()); }
    bool HasFocus() const;
    // Takes or gives up the keyboard focus (text input on or off).
    void SetFocus(bool focus);

    const char16_t* GetDumpText() const override { return GetText(); }
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    int OnKeyDown(UINT key) override;
    int OnChar(const char16_t* text) override;
    void OnFocus(bool gained) override;

    // Key codes understood by OnKeyDown (the SDL keycodes).
    static constexpr UINT kKeyBackspace = 8;
    static constexpr UINT kKeyTab = 9;
    static constexpr UINT kKeyReturn = 13;
    static constexpr UINT kKeyEscape = 27;
    static constexpr UINT kKeyDelete = 127;
    static constexpr UINT kKeyRight = 0x4000004F;
    static constexpr UINT kKeyLeft = 0x40000050;
    static constexpr UINT kKeyHome = 0x4000004A;
    static constexpr UINT kKeyEnd = 0x4000004D;
    static constexpr UINT kKeyKpEnter = 0x40000058;

private:
    RECT InputRect() const;  // window coordinates
    int CaretX(size_t unit) const;  // px from the text's start
    size_t UnitAtX(int x) const;    // caret position nearest to x px from the text's start
    void KeepCaretVisible();
    void Changed();

    kv::controls::EditTextModel model_;
    std::u16string tip_;
    bool tipInside_ = true;
    int leftInvalid_ = 0;
    int textSize_ = 22;
    bool hasTextColor_ = false;
    COLORREF textColor_ = 0;
    int scrollX_ = 0;  // px of text scrolled out at the left
    std::u16string placeholder_;
    bool refused_ = false;
};
