// Child processes for tests: spawning with captured output, waiting with a
// limit, shell commands, and runs of the built moonleaf tool.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/TempDeviceRoot.h"

extern char** environ;

namespace mltest {

// Starts `args` (found on PATH) with the current environment plus `env`,
// stdout to `out` and stderr to `out`.err; `passFd` (if >= 0) becomes the
// child's fd 3. Returns the pid, or -1.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& out, int passFd = -1) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.push_back(*e);
    for (const auto& e : env) envStore.push_back(e);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, (out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (passFd >= 0) posix_spawn_file_actions_adddup2(&fa, passFd, 3);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

// Waits up to `ms` for the child. Sets `reaped` when it has ended (and can no
// longer be signalled); returns its exit status, or -1 on a timeout or a
// death by signal.
inline int WaitExit(pid_t pid, int ms, bool* reaped = nullptr) {
    if (reaped) *reaped = false;
    for (int i = 0; i < ms / 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (reaped) *reaped = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// Ends a child that is still running and reaps it.
inline void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// The output of `/bin/sh -c cmd` without trailing newlines and spaces.
inline std::string Shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

struct ToolRun {
    int status = -1;  // exit status, -1 when the tool could not run or died
    std::string out, err;
};

// Runs the built moonleaf tool with `args` (a shell word list) and captures
// stdout, stderr and the exit status.
inline ToolRun RunMoonleaf(const std::string& args) {
    ToolRun r;
    const TempFolder tmp("ml-moonleaf-err");
    const std::string errFile = tmp.File("err");
    const std::string cmd = std::string(ML_BINARY_DIR) + "/tools/moonleaf/moonleaf " + args + " 2>'" + errFile + "'";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[65536];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
        const int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.err = ReadBytes(errFile);
    }
    return r;
}

}  // namespace mltest
