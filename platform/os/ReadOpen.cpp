/*
 * Opens files so that a FIFO or device under an expected name can neither block nor be read.
 * OpenRegular opens non-blocking, checks the type with fstat, closes anything but a regular file,
 * then restores blocking mode. OpenRegularStream and ReadRegularFile build on it. Failures keep
 * errno from the failing step and give a short reason in *why when one is passed.
 */
#include "platform/os/ReadOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace os {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

void Say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

}  // namespace

int OpenRegular(const std::string& nativePath, bool readWrite, std::string* why) {
    // O_NONBLOCK makes opening a FIFO return at once; O_NOCTTY keeps a
    // terminal device from becoming ours.
    int flags = (readWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(nativePath.c_str(), flags);
    if (fd < 0) {
        // errno is saved at once, since strerror, Say and close may change it before it is set
        // again.
        int e = errno;
        // A read-only open of a folder succeeds and is refused by the fstat check below; only a
        // read-write open fails here, and it is reported as EINVAL like other wrong types.
        if (e == EISDIR) {  // asked for writing as well
            Say(why, "not a regular file (a folder)");
            e = EINVAL;
        } else {
            Say(why, e == ENOENT ? "no such file" : std::strerror(e));
        }
        errno = e;
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        int e = errno;
        Say(why, std::strerror(e));
        ::close(fd);
        errno = e;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        Say(why, std::string("not a regular file (") + KindOf(st.st_mode) + ")");
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    // Regular files never block; later reads go as usual.
    int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

FILE* OpenRegularStream(const std::string& nativePath, std::string* why) {
    int fd = OpenRegular(nativePath, false, why);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        Say(why, std::strerror(errno));
        ::close(fd);
    }
    return f;
}

bool ReadRegularFile(const std::string& nativePath, int64_t maxBytes, std::string* bytes, std::string* why) {
    int fd = OpenRegular(nativePath, false, why);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    // The size is taken once: a file that grows later is read only up to this size, and an empty
    // file yields an empty string without any read.
    if (ok && st.st_size > maxBytes) {
        Say(why, "larger than " + std::to_string(maxBytes) + " bytes");
        ok = false;
    }
    if (ok) {
        bytes->assign(static_cast<size_t>(st.st_size), '\0');
        size_t got = 0;
        while (ok && got < bytes->size()) {
            ssize_t r = ::read(fd, bytes->data() + got, bytes->size() - got);
            if (r < 0 && errno == EINTR) continue;
            // A read returning 0 before the expected size means the file ended early.
            if (r <= 0) {
                Say(why, r < 0 ? std::strerror(errno) : "the file shrank while it was read");
                ok = false;
            } else {
                got += static_cast<size_t>(r);
            }
        }
    }
    ::close(fd);
    return ok;
}

void LogLine(const std::string& text) {
    // program_invocation_short_name is the running program's name kept by glibc; a fixed name is
    // used when it is null.
    std::string line = std::string(program_invocation_short_name ? program_invocation_short_name : "moonleaf") +
                       ": " + text + "\n";
    // One write, so lines of several threads or processes do not interleave.
    ssize_t r = ::write(STDERR_FILENO, line.data(), line.size());
    (void)r;
}

}  // namespace os
