/*
 * Implements the device context on a Cairo context: text is laid out with Pango in the selected
 * font (or the context's own default), and shapes and pictures are drawn with Cairo paths and
 * patterns. Text colour, background mode and colour, and the font are kept as state and read at
 * draw time. When a recorder is set, each text draw and each fill or picture draw is appended to
 * it. DrawText and DrawSurface wrap their clipping in save/restore, so the caller's clip stack
 * from PushClip/PopClip stays balanced.
 */
#include "platform/kv/KvDC.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/kv/base/KvText.h"

namespace {

// Height of the fallback font used whenever no live font is selected.
constexpr int kDefaultFontHeight = 20;

// Null gives empty text, and a negative len runs to the 0 unit. Otherwise the view stops at the
// first 0 unit within len: "ab\0cd" with len 5 gives "ab".
std::u16string_view TextView(const char16_t* text, int len) {
    if (!text) return {};
    if (len < 0) return std::u16string_view(text);
    size_t n = 0;
    while (n < static_cast<size_t>(len) && text[n]) ++n;  // stop at an early 0 unit
    return std::u16string_view(text, n);
}

// Prefix characters ("&x") are not used by this system; DT_NOPREFIX and its
// absence draw the same.
PangoLayout* MakeLayout(const std::string& utf8, const KvFont* font) {
    // The caller owns the returned layout and unrefs it. The attributes have no range set, so they
    // cover the whole text. The layout keeps its own reference to the list, so ours is dropped.
    PangoLayout* layout = pango_layout_new(kv::SharedPangoContext());
    pango_layout_set_font_description(layout, font->Description());
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    if (font->Underline() || font->StrikeOut()) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (font->Underline()) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font->StrikeOut()) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    return layout;
}

}  // namespace

// The default font belongs to the context and is deleted with it.
KvDC::KvDC(cairo_t* cr) : cr_(cr), defaultFont_(new KvFont(kDefaultFontHeight, FW_NORMAL, false, false, false)) {}

KvDC::~KvDC() { delete defaultFont_; }

COLORREF KvDC::SetTextColor(COLORREF color) {
    COLORREF old = textColor_;
    // Only the low 24 bits (the colour) are kept; anything in the top byte is dropped.
    textColor_ = color & 0xffffff;
    return old;
}

COLORREF KvDC::SetBkColor(COLORREF color) {
    COLORREF old = bkColor_;
    bkColor_ = color & 0xffffff;
    return old;
}

int KvDC::SetBkMode(int mode) {
    int old = bkMode_;
    // An unknown mode leaves the mode unchanged but still returns the current one.
    if (mode == TRANSPARENT || mode == OPAQUE) bkMode_ = mode;
    return old;
}

HFONT KvDC::SelectFont(HFONT font) {
    HFONT old = font_;
    // A pointer that is neither null nor a live font is ignored; the previous selection is still
    // returned.
    if (font == nullptr || KvFont::IsLive(font)) font_ = font;
    return old;
}

void KvDC::SetSource(COLORREF color, double alpha) {
    cairo_set_source_rgba(cr_, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0, alpha);
}

int KvDC::DrawText(const char16_t* text, int len, RECT* rect, UINT format) {
    if (!rect) return 0;
    std::u16string_view view = TextView(text, len);
    // The selected font may have been deleted since selection; it is checked again here and
    // replaced by the default.
    const KvFont* font = KvFont::IsLive(font_) ? font_ : defaultFont_;
    std::string utf8 = kv::text::ToUtf8(view);
    const bool single = (format & DT_SINGLELINE) != 0;
    // Each CR and LF becomes a space, so "a\r\nb" is laid out as "a  b" with two spaces.
    if (single) std::replace_if(utf8.begin(), utf8.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');

    const int rw = std::max<LONG>(0, rect->right - rect->left);
    const int rh = std::max<LONG>(0, rect->bottom - rect->top);
    PangoLayout* layout = MakeLayout(utf8, font);
    const bool ellipsis = (format & (DT_WORD_ELLIPSIS | DT_END_ELLIPSIS)) != 0;
    // Ellipsis needs a width for Pango to cut the end against. Without DT_WORDBREAK, height -1
    // keeps each paragraph to one line.
    if (ellipsis) {
        pango_layout_set_width(layout, rw * PANGO_SCALE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        if (!(format & DT_WORDBREAK)) pango_layout_set_height(layout, -1);  // each paragraph one line
    } else if ((format & DT_WORDBREAK) && !single) {
        pango_layout_set_width(layout, rw * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    if (format & DT_CENTER)
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    else if (format & DT_RIGHT)
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);

    PangoRectangle logical;
    // Logical extents are used, so line height includes ascent and descent even where no glyph
    // reaches them.
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    const int tw = logical.width;
    const int th = logical.height;
    // DT_CALCRECT measures with the same wrapping and ellipsis rules, and neither draws nor
    // records.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + tw;
        rect->bottom = rect->top + th;
        g_object_unref(layout);
        return th;
    }

    // Horizontal placement of the text block: a layout with a width aligns
    // its lines inside it; otherwise place the block by hand.
    int x = rect->left;
    // A width below 0 means none was set. For example, with rw 100 and tw 60, DT_CENTER gives x =
    // left + 20 and DT_RIGHT gives x = right - 60.
    if (pango_layout_get_width(layout) < 0) {
        if (format & DT_CENTER)
            x = rect->left + (rw - tw) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - tw;
    }
    int y = rect->top;
    // With rh 40 and th 24, DT_VCENTER gives y = top + 8. Text taller than the rectangle starts
    // above it.
    if (format & DT_VCENTER)
        y = rect->top + (rh - th) / 2;
    else if (format & DT_BOTTOM)
        y = rect->bottom - th;

    // In a layout with a width, logical.x is the aligned block's offset inside that width, so box
    // covers where the text actually lands.
    const int inkLeft = x + logical.x;
    RECT box{inkLeft, y, inkLeft + tw, y + th};
    // The save/restore scopes the clip and the source to this call.
    cairo_save(cr_);
    if (!(format & DT_NOCLIP)) {
        cairo_rectangle(cr_, rect->left, rect->top, rw, rh);
        cairo_clip(cr_);
    }
    // The opaque background fills only the text box, not the whole rectangle.
    if (bkMode_ == OPAQUE) {
        SetSource(bkColor_, 1.0);
        cairo_rectangle(cr_, box.left, box.top, box.right - box.left, box.bottom - box.top);
        cairo_fill(cr_);
    }
    SetSource(textColor_, 1.0);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);

    // Recording happens before the unref so the layout can still report whether it was ellipsized.
    if (recorder_) {
        KvDrawRecord rec{KvDrawRecord::Text};
        rec.text.assign(view);
        rec.shown = utf8;
        rec.ellipsized = pango_layout_is_ellipsized(layout);
        rec.rect = *rect;
        rec.ink = box;
        rec.format = format;
        rec.color = textColor_;
        rec.fontHeight = font->Height();
        rec.fontWeight = font->Weight();
        recorder_->push_back(std::move(rec));
    }
    g_object_unref(layout);
    return th;
}

// No width is set, so nothing wraps; line breaks in the text still add lines to the height.
SIZE KvDC::MeasureText(const char16_t* text, int len) {
    const KvFont* font = KvFont::IsLive(font_) ? font_ : defaultFont_;
    PangoLayout* layout = MakeLayout(kv::text::ToUtf8(TextView(text, len)), font);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return SIZE{logical.width, logical.height};
}

void KvDC::RecordArea(KvDrawRecord::Kind kind, const RECT& r, COLORREF color) {
    if (!recorder_) return;
    KvDrawRecord rec{kind};
    rec.rect = rec.ink = r;
    rec.color = color;
    recorder_->push_back(std::move(rec));
}

// Filled over whatever clip is in force, then recorded with its full rectangle.
void KvDC::FillRect(const RECT& r, COLORREF color, double alpha) {
    SetSource(color, alpha);
    cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr_);
    RecordArea(KvDrawRecord::Fill, r, color);
}

void KvRoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is limited to half the shorter side: w 30, h 10, r 8 gives 5, making the short
    // ends semicircles.
    r = std::min({r, w / 2, h / 2});
    // A new sub-path keeps the first arc from joining any current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void KvDC::FillRoundRect(const RECT& r, int radius, COLORREF color, double alpha) {
    SetSource(color, alpha);
    KvRoundRectPath(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top, radius);
    cairo_fill(cr_);
    RecordArea(KvDrawRecord::Fill, r, color);
}

// The path is inset by half the line width so the stroke stays inside r: width 2 draws the path
// from left + 1 with w - 2. Strokes are not recorded.
void KvDC::StrokeRoundRect(const RECT& r, int radius, COLORREF color, double width) {
    SetSource(color, 1.0);
    cairo_set_line_width(cr_, width);
    double half = width / 2;
    KvRoundRectPath(cr_, r.left + half, r.top + half, r.right - r.left - width, r.bottom - r.top - width, radius);
    cairo_stroke(cr_);
}

void KvDC::DrawLine(int x1, int y1, int x2, int y2, COLORREF color, double width) {
    SetSource(color, 1.0);
    cairo_set_line_width(cr_, width);
    // Half-pixel offset keeps odd-width horizontal and vertical lines crisp.
    double off = std::fmod(width, 2.0) == 1.0 ? 0.5 : 0.0;
    cairo_move_to(cr_, x1 + (x1 == x2 ? off : 0), y1 + (y1 == y2 ? off : 0));
    cairo_line_to(cr_, x2 + (x1 == x2 ? off : 0), y2 + (y1 == y2 ? off : 0));
    cairo_stroke(cr_);
}

// With keepAspect, a 200 x 100 surface in a 100 x 100 rectangle scales by 0.5 to 100 x 50 and
// moves down 25.
void KvDC::DrawSurface(cairo_surface_t* surface, const RECT& r, bool keepAspect) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return;
    const int sw = cairo_image_surface_get_width(surface);
    const int sh = cairo_image_surface_get_height(surface);
    const int rw = r.right - r.left, rh = r.bottom - r.top;
    if (sw <= 0 || sh <= 0 || rw <= 0 || rh <= 0) return;
    double sx = double(rw) / sw, sy = double(rh) / sh;
    double ox = r.left, oy = r.top;
    if (keepAspect) {
        double s = std::min(sx, sy);
        ox += (rw - sw * s) / 2;
        oy += (rh - sh * s) / 2;
        sx = sy = s;
    }
    cairo_save(cr_);
    cairo_rectangle(cr_, r.left, r.top, rw, rh);
    cairo_clip(cr_);
    cairo_translate(cr_, ox, oy);
    cairo_scale(cr_, sx, sy);
    cairo_set_source_surface(cr_, surface, 0, 0);
    // Scaled pictures keep their edge colours instead of fading into nothing.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    // Fast filtering is used only at exactly 1:1 scale, where no resampling happens; any scaling
    // uses the better filter.
    cairo_pattern_set_filter(cairo_get_source(cr_), (sx == 1.0 && sy == 1.0) ? CAIRO_FILTER_FAST : CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    cairo_restore(cr_);
    RecordArea(KvDrawRecord::Image, r, 0);
}

// Each PushClip needs exactly one PopClip, since both use the Cairo context's save stack.
void KvDC::PushClip(const RECT& r) {
    cairo_save(cr_);
    cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr_);
}

void KvDC::PopClip() { cairo_restore(cr_); }

// Each wrapper returns 0 or null for a null context.
int SetBkMode(HDC hdc, int mode) { return hdc ? hdc->SetBkMode(mode) : 0; }
COLORREF SetTextColor(HDC hdc, COLORREF color) { return hdc ? hdc->SetTextColor(color) : 0; }
HFONT SelectObject(HDC hdc, HFONT font) { return hdc ? hdc->SelectFont(font) : nullptr; }
int DrawText(HDC hdc, const char16_t* text, int len, RECT* rect, UINT format) {
    return hdc ? hdc->DrawText(text, len, rect, format) : 0;
}
