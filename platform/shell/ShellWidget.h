// Window identifiers for widgets and their parts, from one process-wide pool:
// SW_GetFreeID hands out an unused identifier (never 0), or 0 when all are
// taken; SW_ReleaseID returns one (unknown or 0 identifiers are ignored).
#pragma once
#include "platform/os/WinTypes.h"

UINT SW_GetFreeID();
void SW_ReleaseID(UINT id);

// First identifier of the pool and its default size.
constexpr UINT kShellIdBase = 0x4000;
constexpr int kShellIdPoolSize = 256;
// Number of identifiers currently handed out.
int SW_UsedIDCount();
// Test hook: limits the pool to `size` identifiers (kShellIdPoolSize to restore).
void SW_SetIDPoolSize(int size);
