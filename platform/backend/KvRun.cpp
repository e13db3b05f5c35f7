/*
 * Drives one run of a program: Parse fills the options, ReadScript loads the touch script, Open
 * builds the backend and the message loop over it, Start plays the script and arms the --run-for
 * limit, and Finish writes the outputs and drops the timer windows. The snapshot and the dump are
 * written once, by whichever comes first of the deadline and Finish, guarded by outputsWritten_.
 * For a headless backend, Open decides whether the run closes when idle and whether it sleeps at
 * the wall clock's pace.
 */
#include "platform/backend/KvRun.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/backend/HeadlessBackend.h"
#include "platform/os/ReadOpen.h"

const char KvRun::kUsage[] =
    "  --headless      no window: virtual clock, scripted input\n"
    "  --real-time     headless, but at the wall clock's pace (scripts and --run-for in real time)\n"
    "  --at TIME       start the clock at TIME (\"YYYY-MM-DD HH:MM:SS\"); it runs on from there\n"
    "  --run-for S     end the run after S seconds (virtual time when headless), 0 to 31622400\n"
    "                  (366 days), to the millisecond\n"
    "  --snapshot F    write the screen to F (PNG) when the run ends\n"
    "  --dump          print the window tree when the run ends\n"
    "  --script F      timed touches: \"T down|move|up|dbltap|hold X Y\" or \"T text ...\" per line,\n"
    "                  T in ms from the start\n"
    "  --help          this text\n";

// Ends a --run-for run at its deadline. A run longer than a timer's 32-bit
// period of milliseconds is waited for in steps.
class KvRunLimit : public KvWindow {
public:
    std::function<void()> atEnd;
    void Start(uint64_t ms) {
        deadline_ = KvMessageLoop::Current()->Now() + ms;
        Arm();
    }
    // Each firing checks the 64-bit deadline and re-arms with what is left. For example, 100 days
    // (8,640,000,000 ms) arms 4,294,967,295 ms twice, then the last 50,065,410 ms.
    int OnTimer(UINT) override {
        if (KvMessageLoop::Current()->Now() < deadline_) {
            Arm();
            return 0;
        }
        // The timer is killed before atEnd runs, so the end is reached only once.
        KillTimer(this, 1);
        if (atEnd) atEnd();
        PostQuitMessage(0);
        return 0;
    }

private:
    void Arm() {
        const uint64_t now = KvMessageLoop::Current()->Now();
        // A deadline already passed gives 0, so the timer fires on the next turn.
        SetTimer(this, 1, static_cast<UINT>(std::min<uint64_t>(deadline_ > now ? deadline_ - now : 0, UINT32_MAX)),
                 nullptr);
    }
    uint64_t deadline_ = 0;
};

namespace {

// A touch script longer than this is refused (it is a list of short lines).
constexpr int64_t kMaxScriptBytes = 16 << 20;

void OnSignal(int) {}  // interrupts the headless sleep, which then ends the run

bool Fail(std::string* error, std::string text) {
    *error = std::move(text);
    return false;
}

}  // namespace

KvRun::KvRun() = default;
KvRun::~KvRun() = default;

bool KvRun::Parse(int argc, char** argv, const ExtraOption& extra, std::string* error) {
    if (argc > 0 && argv[0]) {
        const char* slash = std::strrchr(argv[0], '/');
        // Keeps what follows the last slash, so "/usr/bin/app" gives "app"; that name titles the
        // window and prefixes stderr messages.
        program_ = slash ? slash + 1 : argv[0];
        options_.backend.title = program_;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Consumes the next argument by advancing i, so the loop does not see it again; false when
        // the option is the last argument.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            options_.backend.headless = true;
        } else if (arg == "--real-time") {
            options_.realTime = true;
        } else if (arg == "--dump") {
            options_.dump = true;
        } else if (arg == "--help" || arg == "-h") {
            options_.help = true;
        } else if (arg == "--at") {
            if (!value(&v)) return Fail(error, "--at needs a time");
            if (!os::ParseLocalStamp(v, &options_.backend.start))
                return Fail(error, "bad time \"" + v + "\" (expected \"YYYY-MM-DD HH:MM:SS\")");
            options_.backend.hasStart = true;
        } else if (arg == "--run-for") {
            if (!value(&v)) return Fail(error, "--run-for needs seconds");
            char* end = nullptr;
            const double seconds = std::strtod(v.c_str(), &end);
            // Refuses empty text, trailing characters such as "5s", NaN (which fails seconds >=
            // 0), negative values and anything over kMaxRunForSeconds.
            if (v.empty() || *end || !(seconds >= 0) || seconds > kMaxRunForSeconds)
                return Fail(error,
                            "bad --run-for \"" + v + "\" (seconds, 0 to " + std::to_string(kMaxRunForSeconds) + ")");
            // Rounds to whole milliseconds: "1.5004" gives 1500 and "0.0006" gives 1.
            options_.runForMs = std::llround(seconds * 1000);
        } else if (arg == "--snapshot") {
            if (!value(&options_.snapshot)) return Fail(error, "--snapshot needs a file");
        } else if (arg == "--script") {
            if (!value(&options_.script)) return Fail(error, "--script needs a file");
        } else {
            // Without `extra`, every unknown argument is refused; kBad returns false with the
            // error `extra` has already set.
            const Extra taken = extra ? extra(arg, value, error) : Extra::kUnknown;
            if (taken == Extra::kBad) return false;
            if (taken == Extra::kUnknown) return Fail(error, "unknown option \"" + arg + "\"");
        }
    }
    return true;
}

bool KvRun::ReadScript(std::string* error) {
    script_.clear();
    if (options_.script.empty()) return true;
    // Only a regular file of sane size: a FIFO would block, a folder is no
    // empty script.
    std::string text, why;
    if (!os::ReadRegularFile(options_.script, kMaxScriptBytes, &text, &why))
        return Fail(error, "cannot read the script " + options_.script + ": " + why);
    if (!KvParseTouchScript(text, &script_, &why)) return Fail(error, options_.script + ": " + why);
    return true;
}

bool KvRun::Open(Untimed untimed, std::string* note,
                 const std::function<std::unique_ptr<KvBackend>(std::unique_ptr<KvBackend>)>& wrap) {
    std::unique_ptr<KvBackend> backend = KvOpenBackend(options_.backend, note);
    if (!backend) return false;
    if (auto* headless = dynamic_cast<HeadlessBackend*>(backend.get())) {
        headless_ = true;
        // The end of a timed run is the deadline, which comes inside
        // whatever loop runs then.
        if (options_.runForMs >= 0 || untimed == Untimed::kWallClock) headless->SetCloseWhenIdle(false);
        if (options_.realTime) headless->SetRealTime(true);
        // With no deadline and wall-clock mode, the run has no end of its own. The no-op handlers
        // for SIGINT and SIGTERM make the headless sleep return early, which closes the run,
        // instead of the signal ending the process outright.
        if (options_.runForMs < 0 && untimed == Untimed::kWallClock) {
            headless->SetRealTime(true);
            struct sigaction sa {};
            sa.sa_handler = OnSignal;
            sigaction(SIGINT, &sa, nullptr);
            sigaction(SIGTERM, &sa, nullptr);
        }
    }
    // `wrap` runs after the headless setup, because dynamic_cast must see the unwrapped backend;
    // the loop then owns whatever `wrap` returns.
    if (wrap) backend = wrap(std::move(backend));
    loop_ = std::make_unique<KvMessageLoop>(std::move(backend), options_.backend.width, options_.backend.height);
    return true;
}

void KvRun::Start(std::function<void()> atDeadline) {
    if (!script_.empty()) {
        player_ = std::make_unique<KvScriptPlayer>();
        player_->Play(script_);
    }
    if (options_.runForMs >= 0) {
        limit_ = std::make_unique<KvRunLimit>();
        // Runs inside whatever loop is active at the deadline. Because outputsWritten_ is then
        // set, Finish does not write the outputs a second time.
        limit_->atEnd = [this, atDeadline = std::move(atDeadline)] {
            WriteOutputs();
            if (atDeadline) atDeadline();
        };
        // A --run-for of 0 arms a 0 ms timer, so the run ends on the loop's first timer turn.
        limit_->Start(static_cast<uint64_t>(options_.runForMs));
    }
}

void KvRun::WriteOutputs() {
    if (outputsWritten_) return;
    outputsWritten_ = true;
    // The loop paints before the snapshot is saved and the tree is dumped.
    loop_->PaintNow();
    if (!options_.snapshot.empty() && !loop_->SaveSnapshot(options_.snapshot)) {
        std::cerr << program_ << ": cannot write the snapshot " << options_.snapshot << "\n";
        outputFailed_ = true;
    }
    if (options_.dump) std::cout << loop_->DumpTree() << std::flush;
}

bool KvRun::Finish() {
    // loop_ is null when Open failed or was never called; there is then nothing to write.
    if (loop_) WriteOutputs();
    // The timer windows go before the loop they are registered with.
    limit_.reset();
    player_.reset();
    // Only a failed snapshot makes the result false; the dump is not checked.
    return !outputFailed_;
}
