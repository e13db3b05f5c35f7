// Windows-style types and constants of the UI framework: rectangles, colour
// references, window and device-context handles, DrawText flags.
#pragma once
#include <cstdint>

#include "platform/os/WinTypes.h"

// Edges are half-open: left and top are inside, right and bottom just outside, as PtInRect and
// IsRectEmpty treat them.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};

// 0x00BBGGRR, as the device's colour references.
using COLORREF = DWORD;
// Each channel is masked to 8 bits, red lowest: RGB(47, 123, 246) is 0x00F67B2F.
constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
// Inverse of RGB: each takes one byte of the reference back out.
constexpr int GetRValue(COLORREF c) { return c & 0xff; }
constexpr int GetGValue(COLORREF c) { return (c >> 8) & 0xff; }
constexpr int GetBValue(COLORREF c) { return (c >> 16) & 0xff; }

class UiWin;
class KvWindow;
class KvDC;
class KvFont;
using HWND = KvWindow*;  // a top-level window
using HDC = KvDC*;
using HFONT = KvFont*;
struct KvModule;
using HINSTANCE = KvModule*;

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_WORD_ELLIPSIS = 0x40000;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Font weights.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// Touch flags passed to the handlers.
constexpr UINT MK_LBUTTON = 0x0001;

// {0,0,10,10} holds (9, 9) but not (10, 5).
inline bool PtInRect(const RECT* r, POINT p) {
    return p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
// A rectangle with zero or negative width or height counts as empty.
inline bool IsRectEmpty(const RECT* r) { return r->right <= r->left || r->bottom <= r->top; }
// {0,0,10,10} and {5,5,20,20} give {5,5,10,10}; disjoint rectangles give all zeros rather than
// inverted edges.
inline RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (IsRectEmpty(&r)) r = RECT{0, 0, 0, 0};
    return r;
}
// An empty side is ignored, so the union of an empty rectangle and r is r unchanged.
inline RECT UnionRects(const RECT& a, const RECT& b) {
    if (IsRectEmpty(&a)) return b;
    if (IsRectEmpty(&b)) return a;
    return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}
