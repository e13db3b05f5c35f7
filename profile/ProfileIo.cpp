#include "profile/ProfileIo.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/os/DeviceFiles.h"

namespace profile::io {

namespace {

std::function<bool(Step)>& Hook() {
    static std::function<bool(Step)> hook;
    return hook;
}

Stats g_stats;
Batch* g_active = nullptr;
bool g_batchesEnabled = true;

// True when the test hook wants this step to fail.
bool Fault(Step step) {
    if (Hook() && Hook()(step)) {
        errno = EIO;
        return true;
    }
    return false;
}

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

bool WriteAll(int fd, std::string_view bytes) {
    size_t put = 0;
    while (put < bytes.size()) {
        ssize_t r = ::write(fd, bytes.data() + put, bytes.size() - put);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        put += static_cast<size_t>(r);
    }
    return true;
}

// Loads the native file. `writable` (when given) asks for read and write
// access but settles for reading, reporting which one was had.
bool LoadNative(std::u16string_view path, bool forWrite, std::string* bytes, bool* writable) {
    ++g_stats.loads;
    if (!os::FileExists(path)) return false;
    std::string native = os::MapPath(path);
    if (Fault(Step::Open)) return false;
    int fd = -1;
    bool rw = forWrite || writable;
    if (rw) fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && !forWrite) {
        rw = false;
        fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !Fault(Step::Read) &&
              ReadAll(fd, static_cast<size_t>(st.st_size), bytes);
    ::close(fd);
    if (writable) *writable = ok && rw;
    return ok;
}

std::string FolderOfNative(const std::string& path) {
    size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    if (cut == 0) return "/";
    return path.substr(0, cut);
}

bool ReplaceNative(std::u16string_view path, std::string_view bytes) {
    ++g_stats.writes;
    std::string target = os::MapPath(path);
    // Through a symbolic link, replace the file it names, not the link.
    struct stat lst;
    if (::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char real[PATH_MAX];
        if (::realpath(target.c_str(), real)) target = real;
    }
    struct stat old;
    bool haveOld = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    if (Fault(Step::CreateTemp)) return false;
    std::string temp;
    int fd = -1;
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return false;
    if (haveOld) {
        ::fchmod(fd, old.st_mode & 07777);
        // Keep the owner where allowed (as root); otherwise ours is fine.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) errno = 0;
    }
    bool ok = !Fault(Step::Write) && WriteAll(fd, bytes);
    ok = ok && !Fault(Step::Sync) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && !Fault(Step::Rename) && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable. Some file systems cannot sync a
    // folder; the content under the name is complete either way, so this
    // step does not decide success.
    if (!Fault(Step::SyncFolder)) {
        int dfd = ::open(FolderOfNative(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return true;
}

}  // namespace

const char* StepName(Step step) {
    switch (step) {
        case Step::Open: return "open";
        case Step::Read: return "read";
        case Step::CreateTemp: return "create-temp";
        case Step::Write: return "write";
        case Step::Sync: return "sync";
        case Step::Rename: return "rename";
        case Step::SyncFolder: return "sync-folder";
    }
    return "?";
}

void SetFaultHook(std::function<bool(Step)> hook) { Hook() = std::move(hook); }

Stats GetStats() { return g_stats; }
void ResetStats() { g_stats = {}; }

bool LoadFile(std::u16string_view path, bool forWrite, std::string* bytes) {
    if (Batch* b = Batch::ActiveFor(path)) {
        if (!b->loaded_) {
            b->loaded_ = true;
            b->readOk_ = LoadNative(path, false, &b->bytes_, &b->writeOk_);
        }
        if (!b->readOk_ || (forWrite && !b->writeOk_)) return false;
        *bytes = b->bytes_;
        return true;
    }
    return LoadNative(path, forWrite, bytes, nullptr);
}

bool ReplaceFile(std::u16string_view path, std::string_view bytes) {
    if (Batch* b = Batch::ActiveFor(path)) {
        b->bytes_.assign(bytes);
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
