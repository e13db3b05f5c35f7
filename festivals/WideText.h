// WideText: the owned, zero-terminated UTF-16 text of a festival record
// (its name or its detail), or no text at all.
//
// A record's text is either a heap copy the record frees, or, for records the
// list file loader creates, a text lent from the store's text pool and freed
// with the pool when the store is cleared. One heap block per text would
// double the memory of a loaded list of short names; the pool keeps a loaded
// store close to the size of the file. Whoever replaces a text goes through
// Assign (or AssignWideCopy), which gives the record a heap copy and never
// frees a lent text.
#pragma once
#include <cstddef>
#include <cstdint>

namespace festivals {

class WideText {
public:
    WideText() = default;
    ~WideText() { Reset(); }
    WideText(const WideText& other) { Assign(other.Get(), 0); }
    WideText(WideText&& other) noexcept : bits_(other.bits_) { other.bits_ = 0; }
    WideText& operator=(const WideText& other) {
        if (this != &other) Assign(other.Get(), 0);
        return *this;
    }
    WideText& operator=(WideText&& other) noexcept {
        if (this != &other) {
            Reset();
            bits_ = other.bits_;
            other.bits_ = 0;
        }
        return *this;
    }

    // The text, or null when there is none.
    const char16_t* Get() const { return reinterpret_cast<const char16_t*>(bits_ & ~kLent); }
    operator const char16_t*() const { return Get(); }
    bool IsNull() const { return bits_ == 0; }
    // Number of units before the terminator (0 for no text).
    size_t Length() const;

    // Replaces the text by a heap copy of `source`: the whole text when
    // `limit` is 0, else at most `limit` units. A null source gives the empty
    // text. `source` may point into this text.
    void Assign(const char16_t* source, size_t limit);
    // Replaces the text by `length` units of `source` (terminator added).
    void AssignRange(const char16_t* source, size_t length);
    // Makes the text refer to `pooled`, a zero-terminated text whose memory
    // the caller keeps alive for as long as this object uses it.
    void Lend(const char16_t* pooled);
    // No text; frees a heap copy.
    void Reset();

private:
    // The pointer, with the low bit set when the text is lent. UTF-16 texts
    // are at least 2-aligned, so the bit is free.
    static constexpr uintptr_t kLent = 1;
    static_assert(alignof(char16_t) >= 2, "the lent flag lives in the low pointer bit");
    uintptr_t bits_ = 0;
};

}  // namespace festivals
