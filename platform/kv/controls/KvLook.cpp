/*
 * Keeps one font per height and weight for the whole process, and uses it both to draw text on a
 * context and to measure wrapped text off screen.
 */
#include "platform/kv/controls/KvLook.h"

#include <map>
#include <string>
#include <utility>

namespace kv::look {

HFONT Font(int height, int weight) {
    // Kept for the life of the process (never destroyed, so no font is
    // deleted after the font machinery at exit).
    static auto* fonts = new std::map<std::pair<int, int>, HFONT>;
    // operator[] inserts a null handle on the first lookup of a pair, and the next line fills it,
    // so each pair builds its font once.
    HFONT& f = (*fonts)[{height, weight}];
    if (!f) f = FontHelper::GetFont(height, weight, 0, 0, 0, 0);
    return f;
}

void Text(HDC hdc, std::u16string_view text, RECT rect, UINT format, COLORREF color, int height,
          int weight) {
    if (!hdc || text.empty()) return;
    HFONT old = hdc->SelectFont(Font(height, weight));
    const int oldMode = hdc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = hdc->SetTextColor(color);
    // DrawText takes a pointer, so the view is first copied into an owned string.
    std::u16string copy(text);
    hdc->DrawText(copy.c_str(), static_cast<int>(copy.size()), &rect, format);
    hdc->SetTextColor(oldColor);
    hdc->SetBkMode(oldMode);
    hdc->SelectFont(old);
}

}  // namespace kv::look

namespace kv::look {

int WrappedHeight(std::u16string_view text, int width, int height, int weight) {
    // One 1 x 1 surface, made on first use, serves every measurement; only the context is created
    // per call.
    static cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    int h = 0;
    {
        // The KvDC lives only inside this block, so it is gone before the context is destroyed.
        KvDC dc(cr);
        dc.SelectFont(Font(height, weight));
        std::u16string copy(text);
        RECT r{0, 0, width, 0};
        dc.DrawText(copy.c_str(), static_cast<int>(copy.size()), &r, DT_CALCRECT | DT_WORDBREAK);
        h = r.bottom - r.top;
    }
    cairo_destroy(cr);
    return h;
}

}  // namespace kv::look
