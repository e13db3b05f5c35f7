// Fonts. A font is a Pango description in the CJK face (WenQuanYi Micro Hei)
// at a cell height in pixels: the height of a line of text, as the device's
// font heights are. FontHelper::GetFont makes one; the caller deletes it with
// DeleteObject. A deleted font that is still selected in a device context is
// never used again (the context falls back to its default font).
#pragma once
#include <pango/pango.h>

#include "platform/kv/KvTypes.h"

class KvFont {
public:
    // Heights are clamped to 1..kMaxHeight pixels (Pango's size is an int
    // in 1/1024 points; a larger height would overflow it), weights to
    // 100..1000.
    static constexpr int kMaxHeight = 4096;

    KvFont(int height, int weight, bool italic, bool underline, bool strikeOut);
    ~KvFont();
    KvFont(const KvFont&) = delete;
    KvFont& operator=(const KvFont&) = delete;

    int Height() const { return height_; }
    int Weight() const { return weight_; }
    bool Underline() const { return underline_; }
    bool StrikeOut() const { return strikeOut_; }
    const PangoFontDescription* Description() const { return desc_; }

    // Whether `font` is a live font (made and not yet deleted).
    static bool IsLive(const KvFont* font);

private:
    int height_;
    int weight_;
    bool underline_;
    bool strikeOut_;
    PangoFontDescription* desc_;
};

class FontHelper {
public:
    // A new font of `height` pixels (values below 1 become 1) and weight
    // (100..900; 400 normal, 700 bold).
    static HFONT GetFont(int height, int weight = FW_NORMAL, int italic = 0, int underline = 0, int strikeOut = 0,
                         int reserved = 0);
};

// Deletes a font made by FontHelper. Returns FALSE for anything else.
BOOL DeleteObject(HFONT font);

namespace kv {
// The shared Pango context: CJK face first, language zh-cn, greyscale
// antialiasing and unhinted metrics so every backend renders identically.
PangoContext* SharedPangoContext();
// The family every font uses.
const char* FontFamily();
}  // namespace kv
