// KvMessageAutoBoxV2: a short notice in a card over the screen that closes
// itself after `milliseconds` (a tap closes it earlier). It is modal: the
// call returns when the notice has closed. `caption` (may be null) is shown
// above the text; `style` is accepted and unused. Returns 1.
#pragma once
#include "platform/kv/KvWindow.h"

int KvMessageAutoBoxV2(HWND owner, const char16_t* text, const char16_t* caption, UINT milliseconds, UINT style);
