// The framework's look: theme colours and the work area.
#pragma once
#include "platform/kv/KvTypes.h"

// Theme colours by index:
//   0 window background   1 accent            2 text
//   3 secondary text      4 separator lines   5 pressed / highlight fill
//   6 card (menus, boxes) 7 text on accent    8 dimming behind dialogs
//   9 warning / badge red
// Other indexes give the window background.
COLORREF KvGetThemeColor(int index);

// The part of the screen programs use for their windows. The framework
// draws no status bar of its own, so this is the whole screen.
RECT KvGetWorkArea();

// Shared dialog look: the dimming over the screen behind a modal dialog and
// the rounded card dialogs sit on.
void KvPaintDialogBackdrop(HDC hdc, const RECT& area);
void KvPaintCard(HDC hdc, const RECT& card);
// Corner radius of cards and the standard row heights.
namespace kv {
constexpr int kCardRadius = 14;
constexpr int kRowHeight = 56;
constexpr int kTitleHeight = 60;
constexpr int kButtonRowHeight = 64;
}  // namespace kv
