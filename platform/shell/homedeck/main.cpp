// homedeck: the home shell host. Sets up the device on first run, loads the
// widget plug-in, places it on the home screen and runs it in an SDL2 window
// or headless.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/Backends.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/KvScript.h"
#include "platform/os/DeviceFiles.h"
#include "platform/shell/HomeScreen.h"
#include "platform/shell/Install.h"
#include "platform/shell/WidgetHost.h"

namespace {

constexpr const char* kUsage =
    "usage: homedeck [--headless] [--at \"YYYY-MM-DD HH:MM:SS\"] [--run-for SECONDS] [--snapshot FILE.png]\n"
    "                [--dump] [--script FILE] [--plugin PATH] [--install-only]\n"
    "  --headless      no window: virtual clock, scripted input\n"
    "  --at TIME       start the clock at TIME; it runs on from there\n"
    "  --run-for S     stop after S seconds (of virtual time when headless)\n"
    "  --snapshot F    write the screen to F (PNG) when the run ends\n"
    "  --dump          print the window tree when the run ends\n"
    "  --script F      timed touches: \"T down|move|up|dbltap|hold X Y\" per line, T in ms\n"
    "  --plugin PATH   load this plug-in instead of \\Widgets\\Moonleaf\\libWidgetMoonleaf.so\n"
    "  --install-only  lay out the device folder and registry key, then exit\n";

// Exit statuses.
constexpr int kExitUsage = 2;
constexpr int kExitPlugin = 3;
constexpr int kExitStart = 4;

int Usage(const std::string& message) {
    std::cerr << "homedeck: " << message << "\n" << kUsage;
    return kExitUsage;
}

// Ends a --run-for run. The snapshot and the dump are taken here, at the
// deadline, inside whatever loop is running then, so an open day menu or
// notice is still on screen and in the tree.
class RunLimit : public KvWindow {
public:
    std::function<void()> atEnd;
    // Ends the run `ms` milliseconds from now. A run longer than a timer's
    // 32-bit period is waited for in steps.
    void Start(uint64_t ms) {
        deadline_ = KvMessageLoop::Current()->Now() + ms;
        Arm();
    }
    int OnTimer(UINT) override {
        if (KvMessageLoop::Current()->Now() < deadline_) {
            Arm();
            return 0;
        }
        KillTimer(this, 1);
        if (atEnd) {
            auto f = std::move(atEnd);
            atEnd = nullptr;
            f();
        }
        PostQuitMessage(0);
        return 0;
    }

private:
    void Arm() {
        const uint64_t now = KvMessageLoop::Current()->Now();
        SetTimer(this, 1, static_cast<UINT>(std::min<uint64_t>(deadline_ > now ? deadline_ - now : 0, UINT32_MAX)),
                 nullptr);
    }
    uint64_t deadline_ = 0;
};

void OnSignal(int) {}  // interrupts the headless sleep, which then ends the run

}  // namespace

int main(int argc, char** argv) {
    KvBackendOptions backendOptions;
    backendOptions.title = "homedeck";
    double runFor = -1;
    std::string snapshot, scriptPath, plugin;
    bool dump = false, installOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            backendOptions.headless = true;
        } else if (a == "--dump") {
            dump = true;
        } else if (a == "--install-only") {
            installOnly = true;
        } else if (a == "--at") {
            if (!value(&v)) return Usage("--at needs a time");
            if (!os::ParseLocalStamp(v, &backendOptions.start))
                return Usage("bad time \"" + v + "\" (expected \"YYYY-MM-DD HH:MM:SS\")");
            backendOptions.hasStart = true;
        } else if (a == "--run-for") {
            if (!value(&v)) return Usage("--run-for needs seconds");
            char* end = nullptr;
            runFor = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !(runFor >= 0) || runFor > 1e7) return Usage("bad --run-for \"" + v + "\"");
        } else if (a == "--snapshot") {
            if (!value(&snapshot)) return Usage("--snapshot needs a file");
        } else if (a == "--script") {
            if (!value(&scriptPath)) return Usage("--script needs a file");
        } else if (a == "--plugin") {
            if (!value(&plugin)) return Usage("--plugin needs a path");
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            return Usage("unknown option \"" + a + "\"");
        }
    }

    std::vector<KvScriptEvent> script;
    if (!scriptPath.empty()) {
        struct stat st;
        std::ifstream in(scriptPath);
        if (!in || stat(scriptPath.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            return Usage("cannot read the script " + scriptPath);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!KvParseTouchScript(text.str(), &script, &error)) return Usage(scriptPath + ": " + error);
    }

    // First run: the device root, the widget folder and its registry key.
    std::vector<std::string> log;
    bool installed = InstallWidgetFolder(InstallSources::FromBuild(), &log);
    installed &= InstallRegistryKey(&log);
    for (const std::string& line : log) std::cerr << "homedeck: " << line << "\n";
    if (installOnly) return installed ? 0 : 1;

    std::string pluginPath = plugin.empty() ? os::MapPath(kWidgetLibraryDevicePath) : plugin;
    struct stat st;
    if (stat(pluginPath.c_str(), &st) != 0) {
        std::cerr << "homedeck: widget plug-in not found: " << pluginPath
                  << " (build the widget, or name one with --plugin)\n";
        return kExitPlugin;
    }

    std::string note;
    std::unique_ptr<KvBackend> backend = KvOpenBackend(backendOptions, &note);
    if (!note.empty()) std::cerr << "homedeck: " << note << "\n";
    if (auto* headless = dynamic_cast<HeadlessBackend*>(backend.get())) {
        // Without an end, a headless home screen keeps the wall clock's pace.
        headless->SetCloseWhenIdle(false);
        if (runFor < 0) headless->SetRealTime(true);
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGTERM, &sa, nullptr);
    }
    KvMessageLoop loop(std::move(backend), backendOptions.width, backendOptions.height);
    HomeScreen home(loop.Width(), loop.Height());
    home.OpenWindow();
    home.StartClock();

    int status = 0;
    {
        WidgetHost host;
        std::string error;
        if (!host.Load(pluginPath, &error)) {
            std::cerr << "homedeck: " << error << "\n";
            return kExitPlugin;
        }
        if (!host.Start(&home, &error)) {
            std::cerr << "homedeck: " << error << "\n";
            return kExitStart;
        }
        // Set after StartWidget so the widget's tick at the last moment
        // still arrives before the run ends.
        bool outputFailed = false;
        auto writeOutputs = [&] {
            loop.PaintNow();
            if (!snapshot.empty() && !loop.SaveSnapshot(snapshot)) {
                std::cerr << "homedeck: cannot write the snapshot " << snapshot << "\n";
                outputFailed = true;
            }
            if (dump) std::cout << loop.DumpTree() << std::flush;
        };
        RunLimit limit;
        limit.atEnd = writeOutputs;
        if (runFor >= 0) limit.Start(static_cast<uint64_t>(runFor * 1000 + 0.5));
        KvScriptPlayer player;
        player.Play(script);

        status = loop.Run();
        // A run ended otherwise (signal, window closed) writes them now.
        if (limit.atEnd) writeOutputs();
        if (outputFailed) status = 1;
        host.End();
    }
    return status;
}
