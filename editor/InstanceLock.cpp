/*
 * Takes and releases an exclusive, non-blocking flock on a lock file, and reads back the process
 * id the holder wrote into it. Acquire first releases any lock this object already holds, so one
 * object keeps at most one descriptor. Release and the destructor close that descriptor.
 */
#include "editor/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/os/DeviceFiles.h"
#include "platform/os/ReadOpen.h"

namespace editor {

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Acquire(std::u16string_view path) {
    Release();
    const std::string native = os::MapPath(path);
    if (native.empty()) return Result::Unavailable;
    const int fd = open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Result::Unavailable;
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting. errno is read
    // before close, which could change it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? Result::HeldElsewhere : Result::Unavailable;
    }
    fd_ = fd;
    char pid[24];
    const int n = std::snprintf(pid, sizeof pid, "%d\n", static_cast<int>(getpid()));
    // Truncating first stops a shorter id from leaving digits of a longer earlier id behind. A
    // failed truncate or write still leaves the lock held and Acquired returned.
    if (ftruncate(fd_, 0) == 0) (void)!pwrite(fd_, pid, static_cast<size_t>(n), 0);
    return Result::Acquired;
}

int InstanceLock::HolderPid(std::u16string_view path) {
    const std::string native = os::MapPath(path);
    std::FILE* f = native.empty() ? nullptr : os::OpenRegularStream(native);
    if (!f) return 0;
    int pid = 0;
    if (std::fscanf(f, "%d", &pid) != 1) pid = 0;
    std::fclose(f);
    return pid;
}

void InstanceLock::Release() {
    if (fd_ < 0) return;
    // Closing the file ends the lock.
    close(fd_);
    fd_ = -1;
}

}  // namespace editor
