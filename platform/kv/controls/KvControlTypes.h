// Message parameters, window styles and notification numbers of the
// framework's windows and controls.
#pragma once
#include <cstdint>

#include "platform/kv/KvTypes.h"

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HRESULT = int32_t;

constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr uintptr_t MAKEWPARAM(WORD lo, WORD hi) {
    return static_cast<uintptr_t>(lo) | (static_cast<uintptr_t>(hi) << 16);
}
constexpr intptr_t MAKELPARAM(WORD lo, WORD hi) {
    return static_cast<intptr_t>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}

// Window styles accepted by CKvWnd::Create (kept for the callers; a window
// is always a full top-level window of the screen).
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;

// The list control's notification to its window's KvDefWndProc:
//   wParam = the list's id
//   lParam = row index in the low 16 bits, notification code in the high 16.
constexpr UINT KVM_LIST_NOTIFY = 0xFFF10078u;
constexpr WORD KVLN_ITEM_TAP = 2;     // a row was tapped (outside its tick box)
constexpr WORD KVLN_MARK_CHANGED = 3; // multi-select: a row's tick box was toggled

// The first argument of OnControlCommand: the control id in the low 16 bits,
// the command code in the high 16 (always KVCC_TAP here).
constexpr WORD KVCC_TAP = 0;
