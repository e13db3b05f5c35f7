#include "festivals/ListFileWriter.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "festivals/FestivalStore.h"
#include "platform/os/CodePage.h"
#include "platform/os/DeviceFiles.h"

namespace {

std::function<bool(SaveStep, int64_t)>& FaultHook() {
    static std::function<bool(SaveStep, int64_t)> hook;
    return hook;
}

bool Fails(SaveStep step, int64_t line = -1) {
    const auto& hook = FaultHook();
    return hook && hook(step, line);
}

void AppendAnsi(std::string& out, const char16_t* text) {
    if (!text) return;
    size_t n = 0;
    bool ascii = true;
    for (; text[n]; ++n)
        if (text[n] >= 0x80) ascii = false;
    if (ascii) {
        for (size_t i = 0; i < n; ++i) out += static_cast<char>(text[i]);
    } else {
        out += os::Utf16ToAnsi(std::u16string_view(text, n));
    }
}

void AppendDate(std::string& out, const FestivalRecord& r) {
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "%04d%02d%02d", r.year, r.month, r.day);
    out.append(buf, static_cast<size_t>(n));
}

// The record's line, or false when the record cannot be written (a kind 7
// record without a valid reminder kind has no word to stand for it).
bool RecordLine(const FestivalRecord& r, std::string& out) {
    out.clear();
    if (r.kind == SolarRemind) {
        if (!IsReminderKind(r.reminderKind)) return false;
        if (r.reminderKind == Weekly || r.reminderKind == Monthly) {
            char buf[16];
            int n = std::snprintf(buf, sizeof buf, "%d", r.year);
            out.append(buf, static_cast<size_t>(n));
        } else {
            AppendDate(out, r);
        }
        out += '|';
        AppendAnsi(out, ReminderWord(r.reminderKind));
    } else {
        AppendDate(out, r);
        out += '|';
        AppendAnsi(out, r.name.Get());
    }
    out += '|';
    AppendAnsi(out, r.detail.Get());
    out += '\n';
    return true;
}

// The opening lines of every section, converted once.
struct SectionLines {
    std::string comment[kLastKind + 1];
    std::string header[kLastKind + 1];
    SectionLines() {
        for (int32_t k = kFirstKind; k <= kLastKind; ++k) {
            comment[k] = "#";
            AppendAnsi(comment[k], SectionLabel(k));
            comment[k] += '\n';
            header[k] = "[";
            AppendAnsi(header[k], SectionName(k));
            header[k] += "]\n";
        }
    }
};

// Folder part of a native path ("." for a bare name).
std::string NativeFolder(const std::string& path) {
    size_t cut = path.rfind('/');
    if (cut == std::string::npos) return ".";
    if (cut == 0) return "/";
    return path.substr(0, cut);
}

}  // namespace

void SetSaveFaultHook(std::function<bool(SaveStep step, int64_t line)> hook) { FaultHook() = std::move(hook); }

bool ForEachListLine(const FestivalStore& store, const std::function<bool(std::string_view)>& line) {
    static const SectionLines kSections;
    std::string text;
    for (int32_t k = kFirstKind; k <= kLastKind; ++k) {
        if (!line(kSections.comment[k]) || !line(kSections.header[k])) return false;
        const unsigned count = store.ListCount(k);
        for (unsigned i = 0; i < count; ++i) {
            const FestivalRecord* r = store.ListAt(k, i);
            if (r->deleted || !RecordLine(*r, text)) continue;
            if (!line(text)) return false;
        }
    }
    return true;
}

std::string ListFileText(const FestivalStore& store) {
    std::string out;
    ForEachListLine(store, [&](std::string_view l) {
        out.append(l);
        return true;
    });
    return out;
}

bool WriteListFile(const FestivalStore& store, std::u16string_view path) {
    std::string target = os::MapPath(path);
    if (target.empty()) return false;
    // Replace the file a symbolic link points to, not the link.
    struct stat st;
    bool exists = false;
    if (lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char real[PATH_MAX];
            if (realpath(target.c_str(), real)) target = real;
        }
        if (stat(target.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) return false;
            exists = true;
        }
    }
    // A file that may not be written keeps its content, as it would if it
    // were opened for writing. A file without any write permission is
    // read-only for root too, like a file with the read-only attribute.
    if (exists && ((st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0)) return false;

    std::string temp = target + ".XXXXXX";
    if (Fails(SaveStep::CreateTemp)) return false;
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;  // no folder, no permission: nothing created
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);

    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    std::unique_ptr<char[]> buffer(new char[1 << 16]);
    setvbuf(file, buffer.get(), _IOFBF, 1 << 16);

    int64_t index = 0;
    bool ok = ForEachListLine(store, [&](std::string_view l) {
        if (Fails(SaveStep::WriteLine, index++)) return false;
        return std::fwrite(l.data(), 1, l.size(), file) == l.size();
    });
    ok = ok && !Fails(SaveStep::Flush) && std::fflush(file) == 0;
    ok = ok && !Fails(SaveStep::Sync) && fsync(fileno(file)) == 0;
    const bool closeFails = Fails(SaveStep::Close);
    ok = (std::fclose(file) == 0) && !closeFails && ok;
    ok = ok && !Fails(SaveStep::Rename) && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a folder that cannot be synced (some
    // file systems refuse) does not undo a completed save.
    int dir = open(NativeFolder(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}
