#include "profile/ProfileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/os/DeviceFiles.h"
#include "platform/os/FaultSim.h"
#include "platform/os/FileReplace.h"
#include "platform/os/ReadOpen.h"

namespace profile::io {

namespace {

Stats g_stats;
Batch* g_active = nullptr;
bool g_batchesEnabled = true;

bool ReadAll(int fd, size_t size, std::string* bytes) {
    bytes->assign(size, '\0');
    size_t got = 0;
    while (got < size) {
        ssize_t r = ::read(fd, bytes->data() + got, size - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;  // error, or the file shrank meanwhile
        got += static_cast<size_t>(r);
    }
    return true;
}

// Says once per file and reason why a profile was not read (the bindings
// of one start would otherwise repeat it for every key).
void LogRefusal(const std::string& native, const std::string& why) {
    static std::string last;
    std::string line = "profile " + native + " not read: " + why + "; the defaults apply and it is not written";
    if (line == last) return;
    last = line;
    os::LogLine(line);
}

// Loads the native file. `writable` (when given) asks for read and write
// access but settles for reading, reporting which one was had. Only a
// regular file of at most kMaxFileBytes is read, and opening never blocks.
bool LoadNative(std::u16string_view path, bool forWrite, std::string* bytes, bool* writable) {
    ++g_stats.loads;
    if (!os::FileExists(path)) return false;
    std::string native = os::MapPath(path);
    if (os::FaultSim(os::FaultSite::LoadOpen)) return false;
    bool rw = forWrite || writable;
    std::string why;
    int fd = os::OpenRegular(native, rw, &why);
    if (fd < 0 && rw && !forWrite && errno != EINVAL) {
        rw = false;
        fd = os::OpenRegular(native, false, &why);
    }
    if (fd < 0) {
        if (errno == EINVAL) LogRefusal(native, why);
        return false;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && st.st_size > kMaxFileBytes) {
        LogRefusal(native, std::to_string(st.st_size) + " bytes, more than a profile may hold (" +
                               std::to_string(kMaxFileBytes) + ")");
        ok = false;
    }
    ok = ok && !os::FaultSim(os::FaultSite::LoadRead) && ReadAll(fd, static_cast<size_t>(st.st_size), bytes);
    ::close(fd);
    if (writable) *writable = ok && rw;
    return ok;
}

// Tells the program's log (standard error) that a profile could not be
// written and why; the same failure in a row is told once.
void LogWriteFailure(const os::FileResult& r) {
    static std::string last;
    const std::string line = "profile not written: " + r.Message();
    if (line == last) return;
    last = line;
    const int saved = errno;
    std::fprintf(stderr, "%s\n", line.c_str());
    errno = saved;
}

bool ReplaceNative(std::u16string_view path, std::string_view bytes) {
    ++g_stats.writes;
    const os::FileResult r = os::ReplaceFile(os::MapPath(path), bytes);
    if (!r) LogWriteFailure(r);
    return r.Ok();
}

}  // namespace

Stats GetStats() { return g_stats; }
void ResetStats() { g_stats = {}; }

uint64_t g_lastVersion = 0;

bool Batch::Ready(bool forWrite) {
    if (!loaded_) {
        loaded_ = true;
        readOk_ = LoadNative(path_, false, &bytes_, &writeOk_);
        version_ = ++g_lastVersion;
    }
    return readOk_ && (!forWrite || writeOk_);
}

bool LoadFileShared(std::u16string_view path, bool forWrite, std::string* scratch, const std::string** bytes,
                    uint64_t* version) {
    if (Batch* b = Batch::ActiveFor(path)) {
        if (!b->Ready(forWrite)) return false;
        *bytes = &b->bytes_;
        *version = b->version_;
        return true;
    }
    *bytes = scratch;
    *version = 0;
    return LoadNative(path, forWrite, scratch, nullptr);
}

bool ReplaceFile(std::u16string_view path, std::string_view bytes) {
    if (Batch* b = Batch::ActiveFor(path)) {
        b->bytes_.assign(bytes);
        b->version_ = ++g_lastVersion;
        b->loaded_ = b->readOk_ = b->writeOk_ = true;
        b->dirty_ = true;
        return true;
    }
    return ReplaceNative(path, bytes);
}

Batch::Batch(std::u16string_view path) {
    if (!g_batchesEnabled || g_active) return;
    active_ = true;
    path_.assign(path);
    nativePath_ = os::MapPath(path);
    g_active = this;
}

Batch::~Batch() {
    Commit();
    if (g_active == this) g_active = nullptr;
}

bool Batch::Commit() {
    if (!active_ || !dirty_) return true;
    dirty_ = false;
    // Written past the batch, and afterwards read again from the file, so
    // that a failed write is not mistaken for the file's content.
    g_active = nullptr;
    bool ok = ReplaceNative(path_, bytes_);
    g_active = this;
    loaded_ = false;
    return ok;
}

Batch* Batch::ActiveFor(std::u16string_view path) {
    if (!g_active) return nullptr;
    if (path == g_active->path_ || os::MapPath(path) == g_active->nativePath_) return g_active;
    return nullptr;
}

void Batch::SetEnabled(bool enabled) { g_batchesEnabled = enabled; }

}  // namespace profile::io
