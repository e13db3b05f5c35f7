// The text of a profile file and the searches over it, free of any I/O.
//
// A profile file is UTF-16LE with the mark FF FE first; the text is every
// unit after the mark (there is no terminator in the file):
//
//   FF FE [Config]\r\n                       <- header: '[' starts a line,
//         ··iniVersion=100\r\n                  ']' ends one (LF or CR LF)
//         [Widget]\r\n
//         ··Width=4\r\n                      <- key line as written: two
//         ··Height=2                            spaces, key, '=', value
//
// Reading finds the first framed header of the section, the section's
// extent (up to the next '[' that begins a line and is not the last unit of
// the text), then the first occurrence of the key's text inside the extent
// that is directly followed by '='. What precedes the key is not examined,
// so for key "K" a line "··AK=1" matches. The value runs to the next LF,
// with one CR before it dropped, or to the end of the text.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace profile {

// Where a section lies in a text.
struct SectionExtent {
    size_t begin = 0;     // the unit after the header's ']'
    size_t end = 0;       // the next line-starting '[' or the text's length
    bool last = true;     // no further section follows (end == length)
};

// Finds the first occurrence of `name` framed as a header. An empty name is
// never found.
bool FindSection(std::u16string_view text, std::u16string_view name, SectionExtent* out);

// Every section header of a text, found in one pass over it, so that a
// search for a section costs the same however long the text is. Find gives
// the same answer as FindSection over the text the index was made from.
class SectionIndex {
public:
    SectionIndex() = default;
    explicit SectionIndex(std::u16string_view text);
    bool Find(std::u16string_view text, std::u16string_view name, SectionExtent* out) const;

private:
    std::unordered_map<std::u16string, SectionExtent> first_;  // by name, the first header
};

// Finds the key inside the section; *keyAt receives the key's first unit.
// An empty key is never found.
bool FindKey(std::u16string_view text, const SectionExtent& section, std::u16string_view key,
             size_t* keyAt);

// The value of the key found at keyAt (key length keyLen): [*begin, *end).
void ValueRange(std::u16string_view text, size_t keyAt, size_t keyLen, size_t* begin, size_t* end);

// Section and key search, then the value. False when either is not found.
bool ReadValue(std::u16string_view text, std::u16string_view section, std::u16string_view key,
               std::u16string* value);
// The same through the text's section index.
bool ReadValue(std::u16string_view text, const SectionIndex& index, std::u16string_view section,
               std::u16string_view key, std::u16string* value);

// The text after setting the key's value (section and key must be non-empty):
//   key found             -> the old value replaced in place
//   section not last      -> "··key=value\r\n" inserted before the next '['
//   section last          -> "\r\n··key=value" appended
//   no section            -> "\r\n" (only when the text is not empty),
//                            "[section]\r\n··key=value" appended
std::u16string ApplyWrite(std::u16string_view text, std::u16string_view section,
                          std::u16string_view key, std::u16string_view value);

}  // namespace profile
