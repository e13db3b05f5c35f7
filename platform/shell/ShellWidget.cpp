/*
 * Hands out identifiers from kShellIdBase upward through a process-wide set, always taking the
 * lowest free one.
 */
#include "platform/shell/ShellWidget.h"

#include <set>

namespace {
std::set<UINT>& Used() {
    static std::set<UINT> used;
    return used;
}
int gPoolSize = kShellIdPoolSize;
}  // namespace

UINT SW_GetFreeID() {
    for (int i = 0; i < gPoolSize; ++i) {
        UINT id = kShellIdBase + static_cast<UINT>(i);
        if (Used().insert(id).second) return id;
    }
    return 0;
}

void SW_ReleaseID(UINT id) { Used().erase(id); }

int SW_UsedIDCount() { return static_cast<int>(Used().size()); }

// A negative size counts as 0, after which SW_GetFreeID returns 0 on every call.
void SW_SetIDPoolSize(int size) { gPoolSize = size < 0 ? 0 : size; }
