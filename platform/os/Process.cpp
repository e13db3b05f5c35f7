#include "platform/os/Process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/os/DeviceFiles.h"

extern char** environ;

namespace os {

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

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

int StartProcess(std::u16string_view path) {
    std::string program = ResolveProgram(path);
    if (program.empty()) return 0;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return 0;
    // Reap the child whenever it ends so it never lingers as a zombie; the
    // caller keeps nothing of it.
    std::thread([pid] {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return static_cast<int>(pid);
}

}  // namespace os

BOOL CreateProcessW(LPCWSTR application, LPWSTR, void*, void*, BOOL, DWORD, void*, LPCWSTR, void*,
                    PROCESS_INFORMATION* processInformation) {
    if (!application) return FALSE;
    int pid = os::StartProcess(application);
    if (processInformation) *processInformation = PROCESS_INFORMATION{nullptr, nullptr, static_cast<DWORD>(pid), 0};
    return pid != 0 ? TRUE : FALSE;
}
