/*
 * Implements WideText's copying, lending and freeing; the low pointer bit marks a lent text, so
 * Reset deletes only heap copies.
 */
#include "festivals/WideText.h"

#include <cstring>

#include "platform/kv/base/KvText.h"

namespace festivals {

size_t WideText::Length() const { return kv::text::Length(Get()); }

void WideText::Assign(const char16_t* source, size_t limit) {
    size_t n = 0;
    if (source) {
        while (source[n] && (limit == 0 || n < limit)) ++n;
    }
    AssignRange(source, n);
}

void WideText::AssignRange(const char16_t* source, size_t length) {
    // Copy before releasing: `source` may be this very text.
    char16_t* copy = new char16_t[length + 1];
    // Skipping the copy for zero length lets a null source give the empty text.
    if (length) std::memcpy(copy, source, length * sizeof(char16_t));
    copy[length] = 0;
    Reset();
    bits_ = reinterpret_cast<uintptr_t>(copy);
}

void WideText::Lend(const char16_t* pooled) {
    Reset();
    if (pooled) bits_ = reinterpret_cast<uintptr_t>(pooled) | kLent;
}

void WideText::Reset() {
    if (bits_ && !(bits_ & kLent)) delete[] reinterpret_cast<char16_t*>(bits_);
    bits_ = 0;
}

}  // namespace festivals
