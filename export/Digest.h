// FNV-1a, 64 bits: a short stable digest of text, for event UIDs and for
// telling whether an event's content changed. Not a security measure.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace calexport {

class Digest {
public:
    // Adds one field; fields are separated, so ("ab", "c") differs from ("a", "bc").
    Digest& Add(std::string_view bytes) {
        for (unsigned char c : bytes) Mix(c);
        Mix(0xFF);  // never a byte of UTF-8 text
        return *this;
    }
    Digest& Add(int64_t v) { return Add(std::to_string(v)); }
    std::string Hex() const {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
        return buf;
    }

private:
    void Mix(unsigned char c) {
        h_ ^= c;
        h_ *= 1099511628211ull;
    }
    uint64_t h_ = 14695981039346656037ull;
};

}  // namespace calexport
