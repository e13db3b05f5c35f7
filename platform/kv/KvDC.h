// The device context windows paint with: a Cairo context on the screen image
// plus the device's drawing state (text colour, background mode and colour,
// selected font). Coordinates are screen pixels; PaintWin receives its
// window's rectangle in them. Painting is clipped to the window being painted.
//
// A context can also record what it drew (texts with their laid-out
// position, pictures, fills) so tests can check alignment and ellipsis
// without comparing pixels.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

#include "platform/kv/FontHelper.h"
#include "platform/kv/KvTypes.h"

// One drawing operation, as recorded.
struct KvDrawRecord {
    enum Kind { Text, Image, Fill } kind;
    explicit KvDrawRecord(Kind k = Text) : kind(k) {}
    std::u16string text;   // Text: the text as given
    std::string shown;     // Text: the UTF-8 text laid out (line breaks removed for DT_SINGLELINE)
    RECT rect{};           // the target rectangle
    RECT ink{};            // Text: the laid-out line box actually drawn; Image/Fill: the area
    UINT format = 0;
    COLORREF color = 0;
    int fontHeight = 0;
    int fontWeight = 0;
    bool ellipsized = false;  // Text: cut short with "…" to fit the rectangle
};

class KvDC {
public:
    // Paints into `cr` (not owned).
    explicit KvDC(cairo_t* cr);
    ~KvDC();
    KvDC(const KvDC&) = delete;
    KvDC& operator=(const KvDC&) = delete;

    cairo_t* Cairo() const { return cr_; }

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return textColor_; }
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);
    // Selects a font; returns the previous one (null for the default font).
    HFONT SelectFont(HFONT font);
    HFONT GetFont() const { return font_; }

    // Draws `text` (len < 0: up to its 0 unit) in `rect` with the DrawText
    // formats listed in KvTypes.h. Returns the height of the text drawn.
    // DT_CALCRECT measures instead and sets rect->right and rect->bottom.
    int DrawText(const char16_t* text, int len, RECT* rect, UINT format);
    // Width and height of one line of text in the selected font.
    SIZE MeasureText(const char16_t* text, int len = -1);

    // Shapes, in colour references with an optional opacity (0..1).
    void FillRect(const RECT& r, COLORREF color, double alpha = 1.0);
    void FillRoundRect(const RECT& r, int radius, COLORREF color, double alpha = 1.0);
    void StrokeRoundRect(const RECT& r, int radius, COLORREF color, double width = 1.0);
    void DrawLine(int x1, int y1, int x2, int y2, COLORREF color, double width = 1.0);
    // Draws an image surface scaled into `r`.
    void DrawSurface(cairo_surface_t* surface, const RECT& r, bool keepAspect = false);

    // Clip stack used while painting windows.
    void PushClip(const RECT& r);
    void PopClip();

    // Recording (for tests): every operation after this is appended to `log`.
    void SetRecorder(std::vector<KvDrawRecord>* log) { recorder_ = log; }

private:
    void SetSource(COLORREF color, double alpha);
    // Records an Image or Fill over `r` when recording.
    void RecordArea(KvDrawRecord::Kind kind, const RECT& r, COLORREF color);
    cairo_t* cr_;
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF bkColor_ = RGB(255, 255, 255);
    int bkMode_ = OPAQUE;
    HFONT font_ = nullptr;
    KvFont* defaultFont_;
    std::vector<KvDrawRecord>* recorder_ = nullptr;
};

// Adds a closed rectangle path with corners of radius `r` (at most half the
// shorter side) to `cr`.
void KvRoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);

// The device's GDI calls over KvDC.
int SetBkMode(HDC hdc, int mode);
COLORREF SetTextColor(HDC hdc, COLORREF color);
HFONT SelectObject(HDC hdc, HFONT font);
int DrawText(HDC hdc, const char16_t* text, int len, RECT* rect, UINT format);
