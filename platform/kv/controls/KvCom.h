// COM start-up as the programs call it. There is no COM here: initialising
// succeeds and does nothing, so the calling code runs unchanged.
#pragma once
#include "platform/kv/controls/KvControlTypes.h"

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr HRESULT S_OK = 0;

inline HRESULT CoInitializeEx(void* reserved, DWORD coInit) { return S_OK; }
