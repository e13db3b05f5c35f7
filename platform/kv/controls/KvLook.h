// The shared look of the controls: sizes, colours from the theme, and a
// small cache of fonts so painting never builds fonts per frame.
#pragma once
#include <string_view>

#include "platform/kv/KvDC.h"
#include "platform/kv/KvTheme.h"

namespace kv::look {

// Text sizes (pixel cell heights).
constexpr int kTextSize = 22;       // buttons, bars, list titles, fields
constexpr int kSmallTextSize = 17;  // list second lines, hints
constexpr int kTitleTextSize = 24;  // dialog titles and wheel entries

constexpr int kPad = 16;            // inner margin of rows and cards
constexpr int kRadius = 10;         // rounded corners of cards and buttons

inline COLORREF Accent() { return KvGetThemeColor(1); }
inline COLORREF Text() { return KvGetThemeColor(2); }
inline COLORREF SecondaryText() { return KvGetThemeColor(3); }
inline COLORREF Separator() { return KvGetThemeColor(4); }
inline COLORREF Pressed() { return KvGetThemeColor(5); }
inline COLORREF Card() { return KvGetThemeColor(6); }
inline COLORREF OnAccent() { return KvGetThemeColor(7); }
inline COLORREF DisabledText() { return RGB(176, 178, 182); }

// A font of `height` px and `weight`, kept for the life of the process.
HFONT Font(int height, int weight = FW_NORMAL);

// Draws `text` in `rect` with a cached font, transparent background.
void Text(HDC hdc, std::u16string_view text, RECT rect, UINT format, COLORREF color,
          int height = kTextSize, int weight = FW_NORMAL);

}  // namespace kv::look

namespace kv::look {
// Height of `text` wrapped into `width` px at `height` px (DT_WORDBREAK),
// measured without a window.
int WrappedHeight(std::u16string_view text, int width, int height = kTextSize, int weight = FW_NORMAL);
}  // namespace kv::look
