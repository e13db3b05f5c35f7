/*
 * Translates between device paths in the phone's backslash form and native POSIX paths, and runs
 * stat, unlink and mkdir on the mapped paths. DeviceRoot is read from the environment on every
 * call, and both mapping directions depend on it. MapPath puts the root in front of paths that
 * start with a backslash and turns every backslash into a slash. DeviceForm goes the other way,
 * for native paths lying below the root either as given or after symlink resolution. The query
 * functions stat whatever MapPath returns. ModuleFileName asks the dynamic loader which file holds
 * an address and reports it through DeviceForm.
 */
#include "platform/os/DeviceFiles.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/kv/base/KvText.h"

namespace os {

namespace {

std::string Slashes(std::string s) {
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string TrimTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::string DeviceRoot() {
    // An empty variable counts as unset. Trailing slashes are trimmed so that MapPath gives no
    // double slash: MOONLEAF_ROOT="/data/ml/" becomes "/data/ml", and "\A" then maps to
    // "/data/ml/A".
    if (const char* r = std::getenv("MOONLEAF_ROOT"); r && *r) return TrimTrailingSlash(r);
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return TrimTrailingSlash(x) + "/moonleaf";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/moonleaf";
}

bool MakeFolders(const std::string& nativePath) {
    // Creates each prefix that ends just before a slash, then the whole path. "/a/b" tries "/a",
    // then "/a/b". Starting at 1 skips the empty prefix of an absolute path. EEXIST counts as
    // success at any level.
    for (size_t i = 1; i <= nativePath.size(); ++i) {
        if (i == nativePath.size() || nativePath[i] == '/') {
            if (mkdir(nativePath.substr(0, i).c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

std::string MapPath(std::u16string_view path) {
    std::string p = kv::text::ToUtf8(path);
    // Only a leading backslash marks a device path: "\A\B" becomes root + "/A/B", while "a\b"
    // becomes the relative "a/b".
    if (!p.empty() && p[0] == '\\') return DeviceRoot() + Slashes(p);
    return Slashes(p);
}

std::u16string DeviceForm(const std::string& nativePath) {
    std::string root = DeviceRoot();
    char real[PATH_MAX];
    // Compare resolved paths so a symlinked root still matches.
    std::string resolvedRoot = realpath(root.c_str(), real) ? std::string(real) : root;
    std::string path = nativePath;
    // The slash must follow the root directly, so "/r2/x" is not taken as lying below "/r". With
    // root "/r", "/r/A/B" gives rest "/A/B", which becomes "\A\B". The root itself is not matched
    // and stays native.
    for (const std::string& r : {root, resolvedRoot}) {
        if (path.size() > r.size() && path.compare(0, r.size(), r) == 0 && path[r.size()] == '/') {
            std::string rest = path.substr(r.size());
            for (char& c : rest)
                if (c == '/') c = '\\';
            return kv::text::FromUtf8(rest);
        }
    }
    return kv::text::FromUtf8(path);
}

bool FileExists(std::u16string_view path) {
    struct stat st;
    return stat(MapPath(path).c_str(), &st) == 0;
}

bool IsDirectory(std::u16string_view path) {
    struct stat st;
    return stat(MapPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FileSize(std::u16string_view path) {
    struct stat st;
    // Returns -1 both for a missing path and for a folder or any other non-regular entry.
    if (stat(MapPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

// unlink does not remove folders, so this returns false for them.
bool DeleteFile(std::u16string_view path) { return unlink(MapPath(path).c_str()) == 0; }

std::u16string FolderOf(std::u16string_view path) {
    // Both separators count, and the separator is kept: "a\b/c" gives "a\b/".
    size_t cut = path.find_last_of(u"\\/");
    if (cut == std::u16string_view::npos) return {};
    return std::u16string(path.substr(0, cut + 1));
}

std::u16string ModuleFileName(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
    std::string name = info.dli_fname;
    char real[PATH_MAX];
    // The main program reports its argv[0]-style name; resolve it fully.
    if (name.find('/') == std::string::npos || name[0] != '/') {
        if (realpath("/proc/self/exe", real) && name.find('/') == std::string::npos) name = real;
        else if (realpath(name.c_str(), real)) name = real;
    }
    return DeviceForm(name);
}

}  // namespace os
