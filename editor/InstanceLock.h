// InstanceLock: one Brimwell per device root. The first editor holds an
// exclusive lock (flock) on a lock file beside the list; a second one finds
// it held and must not edit. The lock ends with the process, however it
// ends, so a crashed editor never blocks the next one.
#pragma once
#include <string>
#include <string_view>

namespace editor {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        Acquired,     // this process holds the lock
        HeldElsewhere,// another process holds it: do not edit
        Unavailable,  // no lock file can be made (no folder, read-only): go on unguarded
    };
    // Takes the lock on the file at `path` (device, native or relative),
    // creating it when needed, and writes this process's id into it.
    Result Acquire(std::u16string_view path);
    // The process id the holder wrote into the lock file, 0 when unknown.
    static int HolderPid(std::u16string_view path);
    void Release();

    static constexpr const char16_t* kDefaultPath = u"\\Widgets\\Moonleaf\\Brimwell.lock";

private:
    int fd_ = -1;
};

}  // namespace editor
