/*
 * Backs the framework's HFONT handles with Pango font descriptions and keeps the one Pango context
 * they are used with. Each KvFont records itself in a process-wide set while it is alive, so
 * DeleteObject refuses pointers that are not live fonts instead of deleting them. A font's height
 * is a cell height in pixels; it becomes an em size through a factor measured once from the face's
 * ascent plus descent.
 */
#include "platform/kv/FontHelper.h"

#include <pango/pangocairo.h>

#include <mutex>
#include <unordered_set>

namespace kv {

namespace {

// Holds every KvFont between its constructor and its destructor.
std::unordered_set<const KvFont*>& LiveFonts() {
    static std::unordered_set<const KvFont*> fonts;
    return fonts;
}

// Em size per pixel of cell height: a line of the face at 1 px em is this
// many pixels tall (ascent + descent), measured once.
double EmPerCellPixel() {
    static double factor = [] {
        PangoFontDescription* d = pango_font_description_new();
        pango_font_description_set_family(d, FontFamily());
        pango_font_description_set_absolute_size(d, 100 * PANGO_SCALE);
        PangoFontMetrics* m = pango_context_get_metrics(SharedPangoContext(), d, pango_language_from_string("zh-cn"));
        double cell = (pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m)) / double(PANGO_SCALE);
        pango_font_metrics_unref(m);
        pango_font_description_free(d);
        // Measured at a 100 px em. For example, a cell of 117 px gives 100 / 117 ≈ 0.855 em per
        // cell pixel. A cell of 1 px or less falls back to 0.85.
        return cell > 1 ? 100.0 / cell : 0.85;
    }();
    return factor;
}

}  // namespace

const char* FontFamily() { return "WenQuanYi Micro Hei,Noto Sans CJK SC,sans-serif"; }

PangoContext* SharedPangoContext() {
    static PangoContext* ctx = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoContext* c = pango_font_map_create_context(map);
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(c, opts);
        cairo_font_options_destroy(opts);
        pango_context_set_language(c, pango_language_from_string("zh-cn"));
        pango_cairo_context_set_resolution(c, 96);
        return c;
    }();
    return ctx;
}

}  // namespace kv

// Height is clamped to 1..kMaxHeight. A weight of 0 or less means FW_NORMAL, and every weight is
// then clamped to 100..1000, which keeps the cast to PangoWeight inside Pango's range.
KvFont::KvFont(int height, int weight, bool italic, bool underline, bool strikeOut)
    : height_(height < 1 ? 1 : height > kMaxHeight ? kMaxHeight : height), weight_(weight), underline_(underline),
      strikeOut_(strikeOut) {
    if (weight_ <= 0) weight_ = FW_NORMAL;
    if (weight_ < 100) weight_ = 100;
    if (weight_ > 1000) weight_ = 1000;
    desc_ = pango_font_description_new();
    pango_font_description_set_family(desc_, kv::FontFamily());
    // For example, a height of 20 with a factor of 0.855 gives an em of about 17.1 px.
    pango_font_description_set_absolute_size(desc_, height_ * kv::EmPerCellPixel() * PANGO_SCALE);
    pango_font_description_set_weight(desc_, static_cast<PangoWeight>(weight_));
    if (italic) pango_font_description_set_style(desc_, PANGO_STYLE_ITALIC);
    kv::LiveFonts().insert(this);
}

KvFont::~KvFont() {
    kv::LiveFonts().erase(this);
    pango_font_description_free(desc_);
}

bool KvFont::IsLive(const KvFont* font) { return font && kv::LiveFonts().count(font) != 0; }

// Any nonzero flag counts as true; the last argument is ignored.
HFONT FontHelper::GetFont(int height, int weight, int italic, int underline, int strikeOut, int) {
    return new KvFont(height, weight, italic != 0, underline != 0, strikeOut != 0);
}

BOOL DeleteObject(HFONT font) {
    // A second delete of the same font returns FALSE, because the destructor has already removed
    // it from the live set.
    if (!KvFont::IsLive(font)) return FALSE;
    delete font;
    return TRUE;
}

// Fontconfig and Pango keep their font caches for the life of the process;
// LeakSanitizer (ML_SANITIZE builds) would report them at exit. Only the
// sanitizer runtime calls this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n";
}
