// The ANSI code page of the device (Chinese). Reading and writing use
// GB18030, which reads every GBK file unchanged and can write every Unicode
// character; the lone byte 0x80 reads as the euro sign as in GBK.
#pragma once
#include <string>
#include <string_view>

namespace os {

// Bytes in the ANSI code page -> UTF-16. Invalid bytes become U+FFFD and the
// rest is still converted.
std::u16string AnsiToUtf16(std::string_view bytes);

// UTF-16 -> ANSI bytes. Unpaired surrogates become '?'.
std::string Utf16ToAnsi(std::u16string_view text);

}  // namespace os
