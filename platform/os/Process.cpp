/*
 * Maps a program path to a native executable and starts it with posix_spawn, passing only the
 * program's own name as argument. ResolveProgram and ResolveDeviceProgram both map the path with
 * MapPath and, when that candidate fails, retry without a trailing ".exe". The device variant also
 * canonicalizes the root and the candidate with realpath, refuses anything outside the root or
 * under its widgets folder, and collects the reason in *why. Both Start functions hand the result
 * to Spawn, whose detached thread reaps the child.
 */
#include "platform/os/Process.h"

#include <limits.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/os/DeviceFiles.h"

extern char** environ;

namespace os {

namespace {

// True only for an existing regular file, links followed by stat, that access() allows to execute;
// folders with execute bits are excluded.
bool IsExecutableFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Case-insensitive, so "Run.EXE" matches; a name shorter than four characters never does.
bool EndsWithExe(const std::string& s) {
    if (s.size() < 4) return false;
    std::string tail = s.substr(s.size() - 4);
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".exe";
}

}  // namespace

std::string ResolveProgram(std::u16string_view path) {
    if (path.empty()) return {};
    std::string native = MapPath(path);
    if (IsExecutableFile(native)) return native;
    if (EndsWithExe(native)) {
        std::string bare = native.substr(0, native.size() - 4);
        if (IsExecutableFile(bare)) return bare;
    }
    return {};
}

namespace {

// Checks one candidate path of ResolveDeviceProgram.
std::string DeviceProgramAt(const std::string& native, const std::string& root, std::string* why) {
    char real[PATH_MAX];
    if (!::realpath(native.c_str(), real)) {
        *why = errno == ENOENT ? "no such file" : std::strerror(errno);
        return {};
    }
    std::string resolved = real;
    // The canonical path must extend the canonical root by a slash and at least one more
    // character: with root "/r", "/r/a" passes while "/r", "/r/" and "/rx/a" are refused.
    if (resolved.size() <= root.size() + 1 || resolved.compare(0, root.size(), root) != 0 ||
        resolved[root.size()] != '/') {
        *why = "it resolves to " + resolved + ", outside the device root";
        return {};
    }
    // The first folder below the root, compared without letter case as the
    // device's paths are.
    std::string first = resolved.substr(root.size() + 1);
    // For a file directly below the root, find returns npos and the whole name is kept, so a file
    // named "Widgets" is refused too.
    first = first.substr(0, first.find('/'));
    for (char& c : first) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (first == "widgets") {
        *why = "it resolves to " + resolved + ", inside the widgets folder (skins and widgets are not programs)";
        return {};
    }
    if (!IsExecutableFile(resolved)) {
        *why = resolved + " is not an executable regular file";
        return {};
    }
    return resolved;
}

int Spawn(std::string program) {
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    // On failure no child exists, and 0 is returned; callers read 0 as nothing started.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return 0;
    // Reap the child whenever it ends so it never lingers as a zombie; the
    // caller keeps nothing of it.
    std::thread([pid] {
        int status;
        // Retried only when a signal interrupts the wait.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return static_cast<int>(pid);
}

}  // namespace

std::string ResolveDeviceProgram(std::u16string_view path, std::string* why) {
    std::string ignored;
    if (!why) why = &ignored;
    if (path.empty() || path[0] != u'\\') {
        *why = "not a device path (it must start with \\)";
        return {};
    }
    char real[PATH_MAX];
    std::string root = DeviceRoot();
    // The root is canonicalized as well, so its prefix matches realpath's output even when the
    // root is reached through a link.
    if (!::realpath(root.c_str(), real)) {
        *why = "the device root " + root + " cannot be resolved";
        return {};
    }
    root = real;
    std::string native = MapPath(path);
    std::string program = DeviceProgramAt(native, root, why);
    if (program.empty() && EndsWithExe(native)) {
        // The retry overwrites *why, so the first refusal is kept and both are reported when the
        // bare name fails too.
        std::string first = *why;
        program = DeviceProgramAt(native.substr(0, native.size() - 4), root, why);
        if (program.empty()) *why = first + "; without .exe: " + *why;
    }
    return program;
}

int StartDeviceProgram(std::u16string_view path, std::string* why) {
    std::string program = ResolveDeviceProgram(path, why);
    if (program.empty()) return 0;
    int pid = Spawn(program);
    if (!pid && why) *why = "it could not be started";
    return pid;
}

int StartProcess(std::u16string_view path) {
    std::string program = ResolveProgram(path);
    if (program.empty()) return 0;
    return Spawn(program);
}

}  // namespace os

BOOL CreateProcessW(LPCWSTR application, LPWSTR, void*, void*, BOOL, DWORD, void*, LPCWSTR, void*,
                    PROCESS_INFORMATION* processInformation) {
    if (!application) return FALSE;
    int pid = os::StartProcess(application);
    // The id is 0 when nothing started; no process or thread handles are given.
    if (processInformation) *processInformation = PROCESS_INFORMATION{nullptr, nullptr, static_cast<DWORD>(pid), 0};
    return pid != 0 ? TRUE : FALSE;
}
