/*
 * Holds one process-wide fault hook and lets each failure point ask it whether to fail. FaultSim
 * answers false when no hook is installed or the hook returns 0. Otherwise it stores the hook's
 * answer in errno, so the caller's usual error path reads errno as it would after a failed system
 * call. FaultSiteName turns a site into text for messages.
 */
#include "platform/os/FaultSim.h"

#include <cerrno>

namespace os {

namespace {

// A function-local static is constructed on its first use, so the hook is usable even from other
// files' static initialisation.
FaultHook& Hook() {
    static FaultHook hook;
    return hook;
}

}  // namespace

const char* FaultSiteName(FaultSite site) {
    switch (site) {
        case FaultSite::LoadOpen: return "load-open";
        case FaultSite::LoadRead: return "load-read";
        case FaultSite::ReplaceCreateTemp: return "replace-create-temp";
        case FaultSite::ReplaceWrite: return "replace-write";
        case FaultSite::ReplaceFlush: return "replace-flush";
        case FaultSite::ReplaceSync: return "replace-sync";
        case FaultSite::ReplaceClose: return "replace-close";
        case FaultSite::ReplaceLink: return "replace-link";
        case FaultSite::ReplaceRename: return "replace-rename";
        case FaultSite::ReplaceSyncFolder: return "replace-sync-folder";
        case FaultSite::RegistryOpen: return "registry-open";
        case FaultSite::RegistryFindKey: return "registry-find-key";
        case FaultSite::RegistryCreateKey: return "registry-create-key";
        case FaultSite::RegistryQuery: return "registry-query";
        case FaultSite::RegistrySet: return "registry-set";
        case FaultSite::RegistryDeleteValue: return "registry-delete-value";
        case FaultSite::RegistryDeleteKey: return "registry-delete-key";
    }
    // Reached only for values that are no enumerator, such as static_cast<FaultSite>(99).
    return "?";
}

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

bool FaultSim(FaultSite site, int64_t detail) {
    const FaultHook& hook = Hook();
    if (!hook) return false;
    // Any nonzero answer is taken as the errno value of the simulated failure.
    const int err = hook(site, detail);
    if (err == 0) return false;
    errno = err;
    return true;
}

}  // namespace os
