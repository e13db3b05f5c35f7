// The text of a single-line edit field, without drawing: the UTF-16 text, a
// caret that only ever stands between two user-perceived characters
// (grapheme clusters, so a surrogate pair, an emoji sequence or a letter
// with its combining marks is never split), and a limit in characters.
//
// The limit applies to what the user enters (typing, input-method text,
// paste): such text is inserted up to the limit, cut before a whole
// character. Text set by the program is kept whole, even past the limit, so
// showing a stored value never loses part of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kv::controls {

class EditTextModel {
public:
    // Replaces the text (unpaired surrogates and control characters are
    // cleaned as for typed text, but nothing is cut); the caret goes to the end.
    void SetText(std::u16string_view text);
    const std::u16string& Text() const { return text_; }

    // 0 = no limit.
    void SetMaxChars(int maxChars) { maxChars_ = maxChars < 0 ? 0 : maxChars; }
    int MaxChars() const { return maxChars_; }

    // Number of characters (grapheme clusters) in the text.
    int CharCount() const;

    // Inserts user text at the caret, as much as the limit allows, never
    // part of a character. Returns the number of UTF-16 units inserted.
    size_t Insert(std::u16string_view text);
    bool Backspace();     // removes the character before the caret
    bool DeleteForward(); // removes the character after the caret

    size_t Caret() const { return caret_; }
    // Places the caret at the character boundary nearest to `unit`.
    void SetCaret(size_t unit);
    void MoveLeft();
    void MoveRight();
    void MoveHome() { caret_ = 0; }
    void MoveEnd() { caret_ = text_.size(); }

    // Character boundaries: the previous/next boundary from `unit`.
    size_t PrevBoundary(size_t unit) const;
    size_t NextBoundary(size_t unit) const;

    // Cleans user or program text: unpaired surrogates become U+FFFD, line
    // breaks and tabs become spaces, other control characters are dropped.
    static std::u16string Clean(std::u16string_view text);
    // Grapheme cluster count of any text.
    static int CountChars(std::u16string_view text);

private:
    std::u16string text_;
    size_t caret_ = 0;
    int maxChars_ = 0;
};

}  // namespace kv::controls
