// homedeck: the home shell host. Sets up the device on first run, loads the
// widget plug-in, places it on the home screen and runs it in an SDL2 window
// or headless.
#include <sys/stat.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/backend/KvRun.h"
#include "platform/os/DeviceFiles.h"
#include "platform/shell/HomeScreen.h"
#include "platform/shell/Install.h"
#include "platform/shell/WidgetHost.h"

namespace {

constexpr const char* kUsageHead =
    "usage: homedeck [--headless] [--at \"YYYY-MM-DD HH:MM:SS\"] [--run-for SECONDS] [--snapshot FILE.png]\n"
    "                [--dump] [--script FILE] [--plugin PATH] [--install-only]\n";
constexpr const char* kUsageOwn =
    "  --plugin PATH   load this plug-in instead of \\Widgets\\Moonleaf\\libWidgetMoonleaf.so\n"
    "  --install-only  lay out the device folder and registry key, then exit\n";

// Exit statuses.
constexpr int kExitOutput = 1;
constexpr int kExitUsage = 2;
constexpr int kExitPlugin = 3;
constexpr int kExitStart = 4;

void PrintUsage(std::ostream& out) { out << kUsageHead << KvRun::kUsage << kUsageOwn; }

int Usage(const std::string& message) {
    std::cerr << "homedeck: " << message << "\n";
    PrintUsage(std::cerr);
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    KvRun run;
    std::string plugin, error;
    bool installOnly = false;
    auto own = [&](const std::string& arg, const std::function<bool(std::string*)>& value, std::string* why) {
        if (arg == "--install-only") {
            installOnly = true;
        } else if (arg == "--plugin") {
            if (!value(&plugin)) {
                *why = "--plugin needs a path";
                return KvRun::Extra::kBad;
            }
        } else {
            return KvRun::Extra::kUnknown;
        }
        return KvRun::Extra::kTaken;
    };
    if (!run.Parse(argc, argv, own, &error)) return Usage(error);
    if (run.Options().help) {
        PrintUsage(std::cout);
        return 0;
    }
    if (!run.ReadScript(&error)) return Usage(error);

    // First run: the device root, the widget folder and its registry key.
    std::vector<std::string> log;
    bool installed = InstallWidgetFolder(InstallSources::FromBuild(), &log);
    installed &= InstallRegistryKey(&log);
    for (const std::string& line : log) std::cerr << "homedeck: " << line << "\n";
    if (installOnly) return installed ? 0 : kExitOutput;

    std::string pluginPath = plugin.empty() ? os::MapPath(kWidgetLibraryDevicePath) : plugin;
    struct stat st;
    if (stat(pluginPath.c_str(), &st) != 0) {
        std::cerr << "homedeck: widget plug-in not found: " << pluginPath
                  << " (build the widget, or name one with --plugin)\n";
        return kExitPlugin;
    }

    // Without an end, a headless home screen keeps the wall clock's pace.
    std::string note;
    const bool opened = run.Open(KvRun::Untimed::kWallClock, &note);
    if (!note.empty()) std::cerr << "homedeck: " << note << "\n";
    if (!opened) {
        std::cerr << "homedeck: cannot open a screen\n";
        return kExitOutput;
    }
    KvMessageLoop& loop = run.Loop();
    HomeScreen home(loop.Width(), loop.Height());
    home.OpenWindow();
    home.StartClock();

    int status = 0;
    {
        WidgetHost host;
        if (!host.Load(pluginPath, &error)) {
            std::cerr << "homedeck: " << error << "\n";
            return kExitPlugin;
        }
        if (!host.Start(&home, &error)) {
            std::cerr << "homedeck: " << error << "\n";
            return kExitStart;
        }
        // Started after StartWidget so the widget's tick at the last moment
        // still arrives before the run ends.
        run.Start();
        status = loop.Run();
        if (!run.Finish()) status = kExitOutput;
        host.End();
    }
    return status;
}
