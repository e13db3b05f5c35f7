// CKvStringW: the framework's owning UTF-16 string. Engine names are handed
// out in it and owned by the caller.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Wraps a std::u16string; null pointers passed to the constructor, Assign, Append or the operators
// are treated as empty text and not read.
class CKvStringW {
public:
    CKvStringW() = default;
    CKvStringW(const char16_t* text) { Assign(text); }
    CKvStringW(std::u16string_view text) : text_(text) {}

    // Assign(nullptr) empties the string, while Append(nullptr) leaves it as it is.
    CKvStringW& Assign(const char16_t* text) {
        if (text) text_.assign(text); else text_.clear();
        return *this;
    }
    CKvStringW& Append(const char16_t* text) {
        if (text) text_.append(text);
        return *this;
    }
    CKvStringW& Append(const CKvStringW& other) {
        text_.append(other.text_);
        return *this;
    }
    CKvStringW& operator=(const char16_t* text) { return Assign(text); }
    CKvStringW& operator+=(const char16_t* text) { return Append(text); }
    CKvStringW& operator+=(const CKvStringW& other) { return Append(other); }

    // Always zero-terminated; valid until the string is next changed.
    const char16_t* C_Str() const { return text_.c_str(); }
    // Counts UTF-16 code units, so a character outside the BMP counts 2.
    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }

    const std::u16string& Str() const { return text_; }
    std::u16string_view View() const { return text_; }

    // Compares contents only, against another string or a view such as u"abc".
    friend bool operator==(const CKvStringW& a, const CKvStringW& b) { return a.text_ == b.text_; }
    friend bool operator==(const CKvStringW& a, std::u16string_view b) { return a.text_ == b; }

private:
    std::u16string text_;
};
