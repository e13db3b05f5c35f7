/*
 * Lays out the widget's files on the device and seeds its registry key. Source paths come from
 * environment variables, falling back to compile definitions that default to empty, which means
 * skip. Each file goes through Place, which applies the copy policy and calls CopyFile, itself
 * writing through os::ReplaceFile; every copy or failure adds one line to the log.
 */
#include "platform/shell/Install.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/os/DeviceFiles.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Registry.h"

#ifndef ML_WIDGET_LIBRARY
#define ML_WIDGET_LIBRARY ""
#endif
#ifndef ML_EDITOR_PROGRAM
#define ML_EDITOR_PROGRAM ""
#endif
#ifndef ML_SKIN_IMAGES
#define ML_SKIN_IMAGES ""
#endif
#ifndef ML_SAMPLE_LIST
#define ML_SAMPLE_LIST ""
#endif
#ifndef ML_SKIN_PROFILE
#define ML_SKIN_PROFILE ""
#endif

namespace {

std::string EnvOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // An unset and an empty variable both fall back to the build default.
    return v && *v ? v : fallback;
}

bool Stat(const std::string& p, struct stat* st) { return stat(p.c_str(), st) == 0; }

// Copies through os::ReplaceFile: a running host keeps its mapped old copy
// intact, and a failed copy leaves the old file and no temporary behind.
os::FileResult CopyFile(const std::string& from, const std::string& to, mode_t mode) {
    // The source is opened first, so an unreadable source fails before the target is touched.
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return os::FileResult::Failure(errno, from);
    int readError = 0;
    os::ReplaceOptions options;
    options.mode = mode;
    os::FileResult r = os::ReplaceFile(
        to,
        [&](os::FileSink& sink) {
            char buf[1 << 16];
            for (;;) {
                ssize_t n = read(in, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) readError = errno;
                // EINTR is retried; a read error is kept in readError and ends the copy with
                // false, end of file ends it with true, and a failed Put also returns false.
                if (n <= 0) return n == 0;
                if (!sink.Put(std::string_view(buf, static_cast<size_t>(n)))) return false;
            }
        },
        options);
    close(in);
    // A read error is reported against the source path in place of ReplaceFile's result.
    if (readError) return os::FileResult::Failure(readError, from);
    return r;
}

// kNewer: copy when missing or older than the source; kMissing: only when missing.
enum Policy { kNewer, kMissing };

bool Place(const std::string& from, const std::string& to, Policy policy, mode_t mode,
           std::vector<std::string>* log) {
    struct stat src, dst;
    // A missing, unnamed or non-regular source counts as success and logs nothing.
    if (from.empty() || !Stat(from, &src) || !S_ISREG(src.st_mode)) return true;  // nothing to copy
    bool have = Stat(to, &dst);
    // kNewer copies only when the source's mtime is strictly later; equal times count as current.
    if (have && (policy == kMissing || dst.st_mtime >= src.st_mtime)) return true;
    if (os::FileResult r = CopyFile(from, to, mode); !r) {
        log->push_back("failed to copy " + from + ": " + r.Message());
        return false;
    }
    log->push_back((have ? "updated " : "installed ") + to);
    return true;
}

}  // namespace

InstallSources InstallSources::FromBuild() {
    InstallSources s;
    s.widgetLibrary = EnvOr("MOONLEAF_WIDGET_LIBRARY", ML_WIDGET_LIBRARY);
    s.editorProgram = EnvOr("MOONLEAF_EDITOR_PROGRAM", ML_EDITOR_PROGRAM);
    s.skinImages = EnvOr("MOONLEAF_SKIN_IMAGES", ML_SKIN_IMAGES);
    s.sampleList = EnvOr("MOONLEAF_SAMPLE_LIST", ML_SAMPLE_LIST);
    s.skinProfile = EnvOr("MOONLEAF_SKIN_PROFILE", ML_SKIN_PROFILE);
    return s;
}

bool InstallWidgetFolder(const InstallSources& sources, std::vector<std::string>* log) {
    const std::string folder = os::MapPath(u"\\Widgets\\Moonleaf");
    if (!os::MakeFolders(folder + "/image")) {
        log->push_back("cannot create " + folder + "/image");
        return false;
    }
    bool ok = true;
    // The &= keeps going after a failure, so every file is attempted and the result is false if
    // any one failed.
    ok &= Place(sources.widgetLibrary, folder + "/libWidgetMoonleaf.so", kNewer, 0755, log);
    ok &= Place(sources.editorProgram, folder + "/Brimwell", kNewer, 0755, log);
    ok &= Place(sources.sampleList, folder + "/sys_festivals.txt", kMissing, 0644, log);
    ok &= Place(sources.skinProfile, folder + "/widgetcalendar.ini", kMissing, 0644, log);
    if (!sources.skinImages.empty()) {
        if (DIR* d = opendir(sources.skinImages.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string name = e->d_name;
                // Only names ending in exactly ".png" and longer than it are copied: "a.PNG" and
                // ".png" are skipped.
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                    ok &= Place(sources.skinImages + "/" + name, folder + "/image/" + name, kMissing, 0644, log);
            }
            closedir(d);
        }
    }
    return ok;
}

bool InstallRegistryKey(std::vector<std::string>* log) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    LONG r = RegCreateKeyExW(HKEY_LOCAL_MACHINE, handshake::kWidgetRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, &disposition);
    if (r != ERROR_SUCCESS) {
        log->push_back("cannot create the widget's registry key: " + os::RegistryErrorText(r));
        return false;
    }
    bool ok = true;
    DWORD type = 0, size = 0;
    // A size-only probe: only ERROR_FILE_NOT_FOUND leads to a write, so an existing IsHide of any
    // type is kept, and other query errors leave it unset without failing.
    if (RegQueryValueExW(key, handshake::kHiddenValue, nullptr, &type, nullptr, &size) == ERROR_FILE_NOT_FOUND) {
        DWORD zero = 0;
        r = RegSetValueExW(key, handshake::kHiddenValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero),
                           sizeof zero);
        if (r == ERROR_SUCCESS) {
            log->push_back("registered the widget (IsHide = 0)");
        } else {
            log->push_back("cannot set IsHide: " + os::RegistryErrorText(r));
            ok = false;
        }
    }
    RegCloseKey(key);
    return ok;
}
