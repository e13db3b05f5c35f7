// Framework drawing helpers: a text in the control font, control glyphs,
// and the images of the framework's resource module used by list rows.
#pragma once
#include "platform/kv/KvDC.h"
#include "platform/kv/controls/KvControlTypes.h"

// Control glyphs for KvDrawControl.
constexpr UINT KVDC_CHECKBOX = 547;       // tick box; state non-zero = ticked
constexpr UINT KVDC_RADIO = 548;          // round option; state non-zero = chosen
constexpr UINT KVDC_CHEVRON_RIGHT = 549;  // ">" (a row or button that opens more)
constexpr UINT KVDC_CHEVRON_DOWN = 550;   // "v" (a button that opens a choice)
// KvDrawControl flags.
constexpr UINT KVDC_DISABLED = 0x1;       // greyed

// Draws a glyph centred vertically at the left of `rect` (the glyph's box is
// at most 28 px, within the rectangle). Returns FALSE for an unknown glyph
// or a null context or rectangle.
BOOL KvDrawControl(HDC hdc, const RECT* rect, UINT glyph, BOOL state, UINT flags);

// Draws `text` into `rect` with the context's text colour and selected font
// (the control font, 22 px, when none is selected), over a transparent
// background, with DrawText formats. Returns the height of the text drawn.
int KvDrawText(HDC hdc, const char16_t* text, const RECT* rect, UINT format);

// Images of the resource module (GetKvResV2ModuleHandle()).
constexpr UINT KVRES_LIST_ICON = 185;     // 40 x 40: a row's leading picture
constexpr UINT KVRES_LIST_ARROW = 186;    // 24 x 24: a row's trailing arrow
// Registers the controls' resource images (idempotent; the controls call
// it themselves, a program may call it before loading them).
void KvRegisterControlResources();
