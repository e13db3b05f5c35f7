// One fault-simulation hook for every file and store operation that tests
// make fail. Each place that can fail asks FaultSim(site) just before its
// system call; when the installed hook answers with an errno value, the step
// fails as that call would have, with errno set to the value.
//
// The numbers of the sites are stable: a code keeps its meaning for good,
// new sites take new numbers.
#pragma once
#include <cstdint>
#include <functional>

namespace os {

enum class FaultSite : int {
    // Whole-file loads.
    LoadOpen = 1,  // open the file
    LoadRead = 2,  // read all of it
    // File replacement (os::ReplaceFile), in the order it takes them.
    ReplaceCreateTemp = 10,  // create the temporary file beside the target
    ReplaceWrite = 11,       // hand it one piece of content (detail: 0-based piece index)
    ReplaceFlush = 12,       // write out what is still buffered
    ReplaceSync = 13,        // flush the temporary file to storage
    ReplaceClose = 14,       // close it
    ReplaceLink = 15,        // give it its temporary name
    ReplaceRename = 16,      // rename it over the target
    ReplaceSyncFolder = 17,  // flush the folder holding the name
    // The registry store.
    RegistryOpen = 30,
    RegistryFindKey = 31,
    RegistryCreateKey = 32,
    RegistryQuery = 33,
    RegistrySet = 34,
    RegistryDeleteValue = 35,
    RegistryDeleteKey = 36,
};

// "replace-rename" and so on; "?" for a number that is no site.
const char* FaultSiteName(FaultSite site);

// Called before every site with the site and its detail (-1 when the site
// has none). Returns 0 to let the step run, or the errno value it fails with.
using FaultHook = std::function<int(FaultSite site, int64_t detail)>;

// Installs the hook (an empty function removes it).
void SetFaultHook(FaultHook hook);

// True when the step at `site` must fail; errno then holds the reason.
bool FaultSim(FaultSite site, int64_t detail = -1);

// Installs a hook for the scope of a test and removes it at the end.
class ScopedFaultHook {
public:
    explicit ScopedFaultHook(FaultHook hook) { SetFaultHook(std::move(hook)); }
    ~ScopedFaultHook() { SetFaultHook({}); }
    ScopedFaultHook(const ScopedFaultHook&) = delete;
    ScopedFaultHook& operator=(const ScopedFaultHook&) = delete;
};

}  // namespace os
