/*
 * Draws the framework's control glyphs and text with cairo on a KvDC, and builds the two list-row
 * images, which are registered as resources once. Each glyph is drawn between a saved and restored
 * cairo state, so the caller's source, line width and path are left as they were; text drawing
 * puts back the background mode and any font it selected.
 */
#include "platform/kv/controls/KvDrawControl.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/kv/ImagingHelper.h"
#include "platform/kv/KvDC.h"
#include "platform/kv/controls/KvLook.h"

namespace {

// Converts each 0–255 channel of the COLORREF to cairo's 0–1 range; alpha is passed through as
// given.
void SetColor(cairo_t* cr, COLORREF c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0, alpha);
}

void Chevron(cairo_t* cr, double cx, double cy, double size, bool down, COLORREF color) {
    SetColor(cr, color);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // h is half of size, so the right-pointing chevron is size/2 wide and size tall, and the down
    // one is size wide and size/2 tall. E.g. size 12 at (12, 12), pointing right: (9, 6) to (15,
    // 12) to (9, 18).
    const double h = size / 2;
    if (down) {
        cairo_move_to(cr, cx - h, cy - h / 2);
        cairo_line_to(cr, cx, cy + h / 2);
        cairo_line_to(cr, cx + h, cy - h / 2);
    } else {
        cairo_move_to(cr, cx - h / 2, cy - h);
        cairo_line_to(cr, cx + h / 2, cy);
        cairo_line_to(cr, cx - h / 2, cy + h);
    }
    cairo_stroke(cr);
}

// Image 185: an accent tile with a small calendar page, the row's picture.
cairo_surface_t* MakeListIcon() {
    // The caller receives the surface with its single reference; the light tile is the accent at
    // 14 % opacity.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
    cairo_t* cr = cairo_create(s);
    KvRoundRectPath(cr, 2, 2, 36, 36, 9);
    SetColor(cr, kv::look::Accent(), 0.14);
    cairo_fill(cr);
    // Page with two binding rings and a header band.
    KvRoundRectPath(cr, 10, 11, 20, 19, 3);
    SetColor(cr, kv::look::Accent());
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 10, 11, 20, 5);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 15, 8.5);
    cairo_line_to(cr, 15, 13);
    cairo_move_to(cr, 25, 8.5);
    cairo_line_to(cr, 25, 13);
    cairo_stroke(cr);
    cairo_arc(cr, 20, 23, 2.6, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

// Image 186: a grey chevron, the row's "opens more" arrow.
cairo_surface_t* MakeListArrow() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 24, 24);
    cairo_t* cr = cairo_create(s);
    Chevron(cr, 12, 12, 12, false, RGB(178, 181, 187));
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

}  // namespace

void KvRegisterControlResources() {
    static std::once_flag once;
    // call_once makes repeated or concurrent calls register the two images a single time.
    std::call_once(once, [] {
        KvRegisterResourceImage(KVRES_LIST_ICON, &MakeListIcon);
        KvRegisterResourceImage(KVRES_LIST_ARROW, &MakeListArrow);
    });
}

BOOL KvDrawControl(HDC hdc, const RECT* rect, UINT glyph, BOOL state, UINT flags) {
    // The range check relies on the four glyph constants being consecutive.
    if (!hdc || !rect || IsRectEmpty(rect)) return FALSE;
    if (glyph < KVDC_CHECKBOX || glyph > KVDC_CHEVRON_DOWN) return FALSE;
    cairo_t* cr = hdc->Cairo();
    const bool disabled = (flags & KVDC_DISABLED) != 0;
    const double h = rect->bottom - rect->top;
    const double w = rect->right - rect->left;
    // The box is at most 28 px and fits the shorter side. It is centred across the first 40 px (or
    // the whole width if narrower) and centred vertically. E.g. a 100 x 50 rect gives box 28, x =
    // left + 6, y = top + 11.
    const double box = std::min({28.0, h, w});
    const double x = rect->left + std::max(0.0, (std::min(w, 40.0) - box) / 2);
    const double y = rect->top + (h - box) / 2;
    const COLORREF accent = disabled ? RGB(160, 186, 230) : kv::look::Accent();
    cairo_save(cr);
    cairo_new_path(cr);
    switch (glyph) {
        case KVDC_CHECKBOX:
            // Inset by 1 px so the 2 px border stroke stays inside the box.
            KvRoundRectPath(cr, x + 1, y + 1, box - 2, box - 2, 6);
            if (state) {
                SetColor(cr, accent);
                cairo_fill(cr);
                SetColor(cr, kv::look::OnAccent());
                cairo_set_line_width(cr, box / 9);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_move_to(cr, x + box * 0.26, y + box * 0.52);
                cairo_line_to(cr, x + box * 0.43, y + box * 0.69);
                cairo_line_to(cr, x + box * 0.75, y + box * 0.34);
                cairo_stroke(cr);
            } else {
                SetColor(cr, disabled ? RGB(236, 237, 239) : kv::look::Card());
                // fill_preserve keeps the path, so the same rounded square is then stroked as the
                // border.
                cairo_fill_preserve(cr);
                SetColor(cr, disabled ? RGB(206, 208, 212) : RGB(160, 164, 171));
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            break;
        case KVDC_RADIO:
            cairo_arc(cr, x + box / 2, y + box / 2, box / 2 - 1, 0, 2 * M_PI);
            SetColor(cr, state ? accent : RGB(160, 164, 171));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            if (state) {
                // The dot is filled with the source colour already set for the ring.
                cairo_arc(cr, x + box / 2, y + box / 2, box / 4, 0, 2 * M_PI);
                cairo_fill(cr);
            }
            break;
        case KVDC_CHEVRON_RIGHT:
        case KVDC_CHEVRON_DOWN:
            // The chevron size is box/2.2, about 12.7 px for a 28 px box.
            Chevron(cr, x + box / 2, y + box / 2, box / 2.2, glyph == KVDC_CHEVRON_DOWN,
                    disabled ? RGB(206, 208, 212) : RGB(160, 164, 171));
            break;
    }
    cairo_restore(cr);
    return TRUE;
}

int KvDrawText(HDC hdc, const char16_t* text, const RECT* rect, UINT format) {
    if (!hdc || !rect || !text || !*text) return 0;
    // Selects the control font only when the context has none, and puts the previous one back
    // afterwards.
    const bool ownFont = hdc->GetFont() == nullptr;
    HFONT old = ownFont ? hdc->SelectFont(kv::look::Font(kv::look::kTextSize)) : nullptr;
    const int oldMode = hdc->SetBkMode(TRANSPARENT);
    // DrawText gets a copy, so the caller's rectangle is not changed even with DT_CALCRECT.
    RECT r = *rect;
    const int height = hdc->DrawText(text, -1, &r, format);
    hdc->SetBkMode(oldMode);
    if (ownFont) hdc->SelectFont(old);
    return height;
}
