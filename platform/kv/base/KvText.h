// Small, bounded text helpers over zero-terminated UTF-16: UTF-8 conversion
// at the boundaries, the printf-style formats the system uses, the scans of
// the list file and wcstol-style integer reading.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace kv::text {

// UTF-16 -> UTF-8. Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// UTF-8 -> UTF-16. Invalid sequences become U+FFFD.
std::u16string FromUtf8(std::string_view text);

// Length of a zero-terminated UTF-16 string (0 for null).
size_t Length(const char16_t* text);

// One argument of Format: an int for %d, a UTF-16 text for %s.
using FormatArg = std::variant<int, const char16_t*>;

// printf-style formatting of %d (flags '0' and '-', a width), %s and %% into
// `out` of `capacity` units, always zero-terminated (nothing is written when
// capacity is 0). A conversion whose argument is missing or of the other type,
// and any other % sequence, is copied as literal text. Returns the length of
// the full result (as snprintf does): a result >= capacity was cut.
size_t Format(char16_t* out, size_t capacity, const char16_t* format,
              std::initializer_list<FormatArg> args);
// The same into a string, uncut.
std::u16string Format(const char16_t* format, std::initializer_list<FormatArg> args);

// A user's text used as a format: only a bare %d and %% are conversions;
// any other % sequence ("%s", "%5d", "%05d", and %d past the given
// arguments) stays literal text.
std::u16string FormatUser(const char16_t* format, std::initializer_list<int> args);

// swscanf "%d" with an optional maximum field width (0 = none): skips
// leading blanks (not counted in the width), then an optional sign and
// digits. On success stores the value, sets *next past the field and returns
// true; returns false (storing nothing) when no digit could be read.
bool ScanInt(const char16_t* text, int width, int* value, const char16_t** next);

// swscanf(text, "%04d%02d%02d", &y, &m, &d): returns how many numbers were
// read; the numbers after the first failure are left untouched.
int ScanYyyyMmDd(const char16_t* text, int* year, int* month, int* day);

// wcstol: leading blanks, sign, digits in `base` (0 = auto: 0x hex, 0 octal,
// else decimal). *end (when given) points past the last digit used, or at
// `text` when there was none. Saturates at LONG_MIN/LONG_MAX like wcstol.
long WcsToL(const char16_t* text, const char16_t** end, int base);

}  // namespace kv::text
