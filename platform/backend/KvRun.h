// One run of a program on the framework, shared by the home shell homedeck
// and WinMain (every CKvApp program): the options both take, the screen, the
// touch script, and the end of the run.
//
//   KvRun run;
//   run.Parse(argc, argv, extra, &error)   the common options; `extra` takes the program's own
//   run.ReadScript(&error)                 --script, read and checked before anything starts
//   run.Open(untimed, &note, &error)       the screen (a window, or headless) and the loop
//   run.Start(atDeadline)                  plays the script, arms --run-for
//   run.Loop().Run() ...                   the program runs
//   run.Finish()                           the snapshot and the dump, if the deadline did not
//                                          take them; false when the snapshot failed
//
// At the --run-for deadline the snapshot and the dump are taken inside
// whatever loop is running then (an open menu, notice or dialog is in them),
// then the program's `atDeadline` runs and the loop is asked to quit with 0.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backends.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/KvScript.h"

class KvRunLimit;

struct KvRunOptions {
    KvBackendOptions backend;
    int64_t runForMs = -1;  // -1: no end
    bool realTime = false;  // headless at the wall clock's pace
    std::string script, snapshot;
    bool dump = false;
    bool help = false;
};

class KvRun {
public:
    // The longest --run-for: a leap year of virtual time.
    static constexpr int64_t kMaxRunForSeconds = 366LL * 24 * 3600;
    // The usage lines of the common options, for the programs' usage texts.
    static const char kUsage[];

    // What a program's own option did: not one of its options, taken (with
    // its value, if any), or refused (`error` set).
    enum class Extra { kUnknown, kTaken, kBad };
    // Called for each argument the harness does not know; `value` takes the
    // next argument (false when there is none).
    using ExtraOption =
        std::function<Extra(const std::string& arg, const std::function<bool(std::string*)>& value, std::string* error)>;

    KvRun();
    ~KvRun();
    KvRun(const KvRun&) = delete;
    KvRun& operator=(const KvRun&) = delete;

    // Parses the options. --help sets Options().help. The window is titled
    // after the program (argv[0]'s file name). False with `error` set.
    bool Parse(int argc, char** argv, const ExtraOption& extra, std::string* error);
    KvRunOptions& Options() { return options_; }

    // Reads and parses the --script file (nothing without one). False with
    // `error` set ("cannot read the script F", "F: line N: ...").
    bool ReadScript(std::string* error);

    // What a headless run without --run-for does: end when nothing is left
    // to wait for, in virtual time (programs under test), or keep the wall
    // clock's pace until SIGINT/SIGTERM (the home shell).
    enum class Untimed { kEndWhenIdle, kWallClock };
    // Opens the screen (a window, or headless when asked or when there is no
    // display; `note` says why) and the loop over it. `wrap`, if given,
    // wraps the backend first. False when no screen can be opened.
    bool Open(Untimed untimed, std::string* note,
              const std::function<std::unique_ptr<KvBackend>(std::unique_ptr<KvBackend>)>& wrap = nullptr);
    KvMessageLoop& Loop() { return *loop_; }
    bool Headless() const { return headless_; }

    // Plays the script and arms the --run-for deadline, from now.
    void Start(std::function<void()> atDeadline = nullptr);
    // Ends the run: the snapshot and the dump unless the deadline took them.
    // False when the snapshot could not be written (said on stderr).
    bool Finish();

private:
    void WriteOutputs();

    KvRunOptions options_;
    std::string program_ = "program";
    std::vector<KvScriptEvent> script_;
    bool headless_ = false;
    bool outputsWritten_ = false;
    bool outputFailed_ = false;
    std::unique_ptr<KvMessageLoop> loop_;
    std::unique_ptr<KvRunLimit> limit_;
    std::unique_ptr<KvScriptPlayer> player_;
};
