/*
 * Carries out ReplaceFile. Resolve follows links at the target's name, checks that a target below
 * the device root stays there, and yields a real folder and a name. The folder is then opened
 * once, and each later step works relative to that descriptor. Stale temporaries are swept, a
 * locked temporary is created (anonymous if possible, otherwise named), and the content passes
 * through BufferedSink. The temporary is then synced, closed, given a name and renamed over the
 * target, and the folder is synced last. Most steps ask FaultSim first, and a failure after the
 * temporary exists unlinks any name it was given.
 */
#include "platform/os/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "platform/os/DeviceFiles.h"
#include "platform/os/FaultSim.h"

namespace os {

namespace {

// These two constants fix the temporary name shape that IsTempOf recognises. Changing them would
// hide existing temporaries from sweeps.
constexpr std::string_view kTempMark = ".mltmp-";
constexpr size_t kTempRandomDigits = 16;
// Long target names are cut in the temporary name so that it stays a valid
// file name (255 bytes).
constexpr size_t kTempBaseMax = 200;
// 64 KiB. A piece of at least this size bypasses the buffer.
constexpr size_t kSinkBuffer = 1 << 16;

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        Close();
        fd_ = fd;
    }
    // close(2)'s result; 0 when there was nothing to close.
    int Close() {
        // Resetting to -1 keeps the destructor from closing the descriptor a second time.
        int r = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

// For example, "notes.txt" gives ".notes.txt.mltmp-". Cutting the name at 200 bytes bounds the
// full name at 1 + 200 + 7 + 16 = 224 bytes.
std::string TempPrefix(const std::string& name) { return "." + name.substr(0, kTempBaseMax) + std::string(kTempMark); }

std::string RandomHex() {
    uint64_t v = 0;
    // GRND_NONBLOCK avoids waiting for the kernel pool. On a short or failed read, two 32-bit
    // random_device draws fill the upper and lower halves.
    if (getrandom(&v, sizeof v, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof v)) {
        std::random_device rd;
        v = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }
    char buf[kTempRandomDigits + 1];
    // Zero padding makes the hex part exactly 16 lowercase digits, the shape IsTempOf checks.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

// "/a/./b//../c" -> "/a/c", without looking at the file system.
std::string Lexical(const std::string& abs) {
    std::vector<std::string> parts;
    size_t i = 0;
    // The <= bound lets the last component be processed. A ".." at the top is dropped: "/../a"
    // gives "/a", and an empty result gives "/".
    while (i <= abs.size()) {
        size_t j = abs.find('/', i);
        if (j == std::string::npos) j = abs.size();
        std::string part = abs.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

bool Under(const std::string& path, const std::string& root) {
    // Apart from "/", a path is under the root only if it equals the root or continues with a
    // slash, so "/rootx" is not under "/root".
    if (root == "/") return true;
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

std::string FolderPart(const std::string& path) {
    size_t cut = path.rfind('/');
    // A bare name lies in "."; for "/x" the folder is "/".
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

std::string NamePart(const std::string& path) {
    size_t cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// The device root, made absolute as given and resolved.
struct Root {
    std::string given;
    std::string real;
};
// If the root does not exist yet, realpath fails, and `real` falls back to the lexical form so
// that later comparisons still have a root.
Root DeviceRootPaths() {
    Root r;
    r.given = Lexical(Absolute(DeviceRoot()));
    r.real = RealPath(r.given);
    if (r.real.empty()) r.real = r.given;
    return r;
}

// The first symbolic link on the way to `abs` whose destination lies outside
// the root; empty when there is none.
std::string LinkOutOfRoot(const std::string& abs, const Root& root) {
    // Walks the prefixes from shortest to longest with lstat and stops at the first missing
    // component. A link counts if it cannot be resolved or resolves outside the real root.
    for (size_t i = 1; i <= abs.size(); ++i) {
        if (i != abs.size() && abs[i] != '/') continue;
        const std::string prefix = abs.substr(0, i);
        struct stat st;
        if (::lstat(prefix.c_str(), &st) != 0) break;
        if (!S_ISLNK(st.st_mode)) continue;
        std::string to = RealPath(prefix);
        if (to.empty() || !Under(to, root.real)) return prefix;
    }
    return {};
}

// The target after following links at its name: the resolved folder and the
// name in it.
struct Target {
    std::string folder;
    std::string name;
    bool confined = false;  // must stay below the device root
    Root root;
};

FileResult Resolve(const std::string& path, Target* out) {
    if (path.empty()) return FileResult::Failure(ENOENT, path);
    const std::string abs = Absolute(path);
    out->root = DeviceRootPaths();
    const Root& root = out->root;
    // The target is confined if any of three spellings lies under the root: the raw absolute path,
    // its lexical form, or its lexical form against the resolved root. With root "/home/u/ml"
    // resolving to "/data/ml", "/data/ml/x" is confined by the third.
    out->confined = Under(abs, root.given) || Under(Lexical(abs), root.given) || Under(Lexical(abs), root.real);

    std::string cur = abs;
    // Only links at the final name are followed here, up to 40 hops before ELOOP; links in the
    // folder part are resolved by realpath below. A relative link target is joined to the link's
    // own folder.
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(cur.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (hops == 40) return FileResult::Failure(ELOOP, path);
        char buf[PATH_MAX];
        ssize_t n = ::readlink(cur.c_str(), buf, sizeof buf);
        // A result that fills the whole buffer may be truncated, so it is refused with EINVAL.
        if (n <= 0 || n == static_cast<ssize_t>(sizeof buf)) return FileResult::Failure(n < 0 ? errno : EINVAL, cur);
        std::string to(buf, static_cast<size_t>(n));
        cur = to[0] == '/' ? to : FolderPart(cur) + "/" + to;
    }
    out->name = NamePart(cur);
    // An empty name (a trailing slash), "." or ".." cannot be replaced as a file, so EISDIR is
    // returned.
    if (out->name.empty() || out->name == "." || out->name == "..") return FileResult::Failure(EISDIR, path);
    // A missing folder fails here with realpath's errno.
    out->folder = RealPath(FolderPart(cur));
    if (out->folder.empty()) return FileResult::Failure(errno, path);
    // A confined target whose folder resolves outside the root is refused. The failure names the
    // first offending link if one is found, otherwise the absolute path.
    if (out->confined && !Under(out->folder, root.real)) {
        std::string link = LinkOutOfRoot(abs, root);
        if (link.empty()) return FileResult::Failure(EACCES, abs, "leads out of the device root");
        return FileResult::Failure(EACCES, link, "symbolic link leading out of the device root");
    }
    return FileResult::Success();
}

bool IsTempOf(std::string_view entry, const std::string& prefix) {
    // The entry must be the prefix followed by exactly 16 lowercase hex digits, so a name like
    // ".a.mltmp-abc" never matches.
    if (entry.size() != prefix.size() + kTempRandomDigits || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (char c : entry.substr(prefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Removes the temporaries of `name` in the folder `dirfd` whose writer no
// longer holds their lock.
int SweepStale(int dirfd, const std::string& name) {
    const std::string prefix = TempPrefix(name);
    // A second descriptor for the folder is needed because closedir closes the one fdopendir took,
    // and `dirfd` must stay open for the caller.
    int listFd = ::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return 0;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return 0;
    }
    int removed = 0;
    while (dirent* e = ::readdir(dir)) {
        if (!IsTempOf(e->d_name, prefix)) continue;
        // O_NOFOLLOW skips links, O_NONBLOCK keeps a FIFO from blocking the open, and the S_ISREG
        // check then skips anything that is not a plain file.
        Fd f(::openat(dirfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat held, named;
        if (f.get() < 0 || ::fstat(f.get(), &held) != 0 || !S_ISREG(held.st_mode)) continue;
        if (::flock(f.get(), LOCK_EX | LOCK_NB) != 0) continue;  // its writer is alive
        // The name is stat'ed again and its device and inode compared, so that a different file
        // put under the name after the open is not unlinked.
        if (::fstatat(dirfd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino && ::unlinkat(dirfd, e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

// The temporary file: `fd` for writing, `lock` held (flock) for its whole
// life so that sweeps leave it alone; `name` empty while it is anonymous.
struct Temp {
    Fd fd;
    Fd lock;
    std::string name;
    bool anonymous = false;
};

int CreateAnonymous(int dirfd, Temp* t) {
    // The file is created without a name and with 0600; its final mode is set later by fchmod.
    t->fd.reset(::openat(dirfd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (t->fd.get() < 0) return errno;
    // A second open file description carries the lock, so that closing the
    // written descriptor does not release it.
    t->lock.reset(::open(("/proc/self/fd/" + std::to_string(t->fd.get())).c_str(), O_RDONLY | O_CLOEXEC));
    // A failure to lock reports EOPNOTSUPP, which makes CreateTemp fall back to a named file.
    if (t->lock.get() < 0 || ::flock(t->lock.get(), LOCK_EX | LOCK_NB) != 0) {
        t->fd.Close();
        t->lock.Close();
        return EOPNOTSUPP;
    }
    t->anonymous = true;
    return 0;
}

int CreateNamed(int dirfd, const std::string& prefix, Temp* t) {
    // Tries up to 16 random names. A collision (EEXIST) retries, any other error is returned at
    // once, and 16 collisions give EEXIST.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = prefix + RandomHex();
        t->fd.reset(::openat(dirfd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (t->fd.get() < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        t->lock.reset(::openat(dirfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        struct stat a, b;
        // A sweep may have taken the new name between creating and locking.
        if (t->lock.get() >= 0 && ::fstat(t->fd.get(), &a) == 0 && ::fstat(t->lock.get(), &b) == 0 &&
            a.st_ino == b.st_ino && a.st_dev == b.st_dev && ::flock(t->lock.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstat(t->lock.get(), &b) == 0 && b.st_nlink > 0) {
            t->name = std::move(name);
            return 0;
        }
        // On any failed check both descriptors are closed and a fresh name is tried.
        t->fd.Close();
        t->lock.Close();
    }
    return EEXIST;
}

int CreateTemp(int dirfd, const std::string& prefix, Temp* t) {
    const int err = CreateAnonymous(dirfd, t);
    if (err == 0) return 0;
    // File systems without anonymous files say so in several ways.
    if (err != EOPNOTSUPP && err != EISDIR && err != EINVAL && err != ENOENT) return err;
    return CreateNamed(dirfd, prefix, t);
}

// Gives an anonymous temporary file its name.
int LinkTemp(int dirfd, const std::string& prefix, Temp* t) {
    // A named temporary already has its name.
    if (!t->anonymous) return 0;
    // The lock descriptor is used because `fd` is closed before this is called. AT_SYMLINK_FOLLOW
    // makes linkat link the file behind the /proc entry rather than the entry itself.
    const std::string proc = "/proc/self/fd/" + std::to_string(t->lock.get());
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = prefix + RandomHex();
        if (::linkat(AT_FDCWD, proc.c_str(), dirfd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            t->name = std::move(name);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Gathers the pieces in one buffer. The first error is kept in error_, and from then on every call
// returns false.
class BufferedSink final : public FileSink {
public:
    explicit BufferedSink(int fd) : fd_(fd) { buffer_.reserve(kSinkBuffer); }
    bool Put(std::string_view bytes) override {
        if (error_) return false;
        // The detail is the 0-based number of the Put call; the counter advances even when the
        // step fails.
        if (FaultSim(FaultSite::ReplaceWrite, pieces_++)) return Fail();
        // The buffer is drained first when the new piece does not fit, which keeps the bytes in
        // order. For example, 10 KiB buffered plus a 100 KiB piece writes the 10 KiB, then the 100
        // KiB directly.
        if (buffer_.size() + bytes.size() > kSinkBuffer && !Drain()) return false;
        if (bytes.size() >= kSinkBuffer) return WriteOut(bytes) || Fail();
        buffer_.append(bytes);
        return true;
    }
    bool Flush() {
        if (error_) return false;
        if (FaultSim(FaultSite::ReplaceFlush)) return Fail();
        return Drain();
    }
    int Error() const { return error_; }

private:
    bool Fail() {
        // An errno of 0 is recorded as EIO, so error_ is nonzero once writing has failed.
        error_ = errno ? errno : EIO;
        return false;
    }
    bool Drain() {
        if (!WriteOut(buffer_)) return Fail();
        buffer_.clear();
        return true;
    }
    bool WriteOut(std::string_view bytes) {
        size_t put = 0;
        while (put < bytes.size()) {
            ssize_t r = ::write(fd_, bytes.data() + put, bytes.size() - put);
            // EINTR retries the write. A zero-byte write becomes EIO so the loop cannot spin
            // forever.
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return false;
            if (r == 0) {
                errno = EIO;
                return false;
            }
            put += static_cast<size_t>(r);
        }
        return true;
    }

    int fd_;
    std::string buffer_;
    int64_t pieces_ = 0;
    int error_ = 0;
};

mode_t CurrentUmask() {
    // The umask can only be read by setting it, so the old value is put back at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

FileResult ReplaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options) {
    // Empty content never calls Put and yields an empty file.
    return ReplaceFile(path, [bytes](FileSink& sink) { return bytes.empty() || sink.Put(bytes); }, options);
}

FileResult ReplaceFile(const std::string& path, const std::function<bool(FileSink&)>& content,
                       const ReplaceOptions& options) {
    Target target;
    if (FileResult r = Resolve(path, &target); !r) {
        // Every failure path sets errno to the result's error, for callers that read errno.
        errno = r.error;
        return r;
    }
    const auto fail = [&](int err, std::string reason = {}) {
        FileResult r = FileResult::Failure(err, path, std::move(reason));
        errno = r.error;
        return r;
    };
    Fd dir(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0) return fail(errno);
    if (target.confined) {
        // The folder may have been swapped for a link since it was resolved.
        std::string opened = RealPath("/proc/self/fd/" + std::to_string(dir.get()));
        if (!opened.empty() && !Under(opened, target.root.real))
            return fail(EACCES, "leads out of the device root");
    }
    const char* name = target.name.c_str();
    struct stat old;
    // A link found at the name counts as no old file; renameat later replaces the link entry
    // itself.
    const bool haveOld = ::fstatat(dir.get(), name, &old, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(old.st_mode);
    if (haveOld && S_ISDIR(old.st_mode)) return fail(EISDIR);
    if (haveOld && !S_ISREG(old.st_mode)) return fail(EINVAL, "not a regular file");
    // With keepReadOnly, the replacement is refused when the file has no write bit at all, or when
    // faccessat (which uses the real user and group) denies writing.
    if (haveOld && options.keepReadOnly &&
        ((old.st_mode & 0222) == 0 || ::faccessat(dir.get(), name, W_OK, 0) != 0))
        return fail(EACCES);

    // The number removed is not used, and a failed sweep does not stop the replacement.
    SweepStale(dir.get(), target.name);
    const std::string prefix = TempPrefix(target.name);
    Temp temp;
    if (FaultSim(FaultSite::ReplaceCreateTemp)) return fail(errno);
    if (int err = CreateTemp(dir.get(), prefix, &temp)) return fail(err);
    // For example, with no old file, newMode 0666 and umask 022, the mode is 0644. An old 04750
    // file keeps 04750 because the mask is 07777. The result of fchmod is not checked.
    const mode_t mode = options.mode ? *options.mode
                        : haveOld    ? (old.st_mode & 07777)
                                     : (options.newMode & ~CurrentUmask() & 07777);
    ::fchmod(temp.fd.get(), mode);
    // Keep the owner where allowed (as root); otherwise ours is fine.
    if (haveOld && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
        (void)::fchown(temp.fd.get(), old.st_uid, old.st_gid);

    int err = 0;
    {
        // The sink's scope ends here; its buffer reaches the file only through Flush, not through
        // its destruction.
        BufferedSink sink(temp.fd.get());
        errno = 0;
        const bool complete = content(sink);
        // When content gives up, the reported error is the sink's error if it has one, otherwise
        // errno set by content (cleared just before), otherwise ECANCELED.
        if (!complete) err = sink.Error() ? sink.Error() : (errno ? errno : ECANCELED);
        else if (!sink.Flush()) err = sink.Error();
    }
    // The content is synced before the close, the link and the rename, so a crash at any point
    // leaves the target with its complete old or complete new content.
    if (!err && (FaultSim(FaultSite::ReplaceSync) || ::fsync(temp.fd.get()) != 0)) err = errno;
    if (!err && (FaultSim(FaultSite::ReplaceClose) || temp.fd.Close() != 0)) err = errno;
    if (!err && FaultSim(FaultSite::ReplaceLink)) err = errno;
    if (!err) err = LinkTemp(dir.get(), prefix, &temp);
    if (!err && (FaultSim(FaultSite::ReplaceRename) || ::renameat(dir.get(), temp.name.c_str(), dir.get(), name) != 0))
        err = errno;
    if (err) {
        // An anonymous temporary that never got a name needs no unlink; it vanishes when Temp
        // closes its descriptors.
        if (!temp.name.empty()) ::unlinkat(dir.get(), temp.name.c_str(), 0);
        return fail(err);
    }
    // The lock is kept until after the rename, so a sweep cannot remove the temporary while it is
    // still needed.
    temp.lock.Close();
    // Make the rename itself durable. Some file systems cannot sync a
    // folder; the content under the name is complete either way, so this
    // step does not decide success.
    if (!FaultSim(FaultSite::ReplaceSyncFolder)) ::fsync(dir.get());
    return FileResult::Success();
}

FileResult ResolveWriteTarget(const std::string& path, std::string* resolved) {
    Target target;
    FileResult r = Resolve(path, &target);
    // A folder of "/" would otherwise give "//name".
    if (r) *resolved = (target.folder == "/" ? "" : target.folder) + "/" + target.name;
    else errno = r.error;
    return r;
}

int RemoveStaleTemps(const std::string& path) {
    Target target;
    // A path that cannot be resolved counts as nothing removed.
    if (!Resolve(path, &target)) return 0;
    Fd dir(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return dir.get() < 0 ? 0 : SweepStale(dir.get(), target.name);
}

bool IsReplaceTempName(std::string_view name) {
    const size_t mark = name.rfind(kTempMark);
    // The mark < 2 check requires at least one character of target name between the dot and the
    // mark. rfind takes the last mark, so ".notes.txt.mltmp-0123456789abcdef" has the prefix
    // ".notes.txt.mltmp-" and matches.
    if (name.empty() || name[0] != '.' || mark == std::string_view::npos || mark < 2) return false;
    const std::string_view prefix = name.substr(0, mark + kTempMark.size());
    return IsTempOf(name, std::string(prefix));
}

}  // namespace os
