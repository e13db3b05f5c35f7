/*
 * Picks the backend a program runs on: an SDL window when the environment names a display and the
 * options do not ask for headless, otherwise the headless backend. When the window cannot be had,
 * a headless backend is returned anyway and `note`, if given, says why.
 */
#include "platform/backend/Backends.h"

#include <cstdlib>

#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"

bool KvDisplayAvailable() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

std::unique_ptr<KvBackend> KvOpenBackend(const KvBackendOptions& options, std::string* note) {
    if (!options.headless) {
        if (!KvDisplayAvailable()) {
            if (note) *note = "no display (DISPLAY is not set): running headless";
        } else {
            std::unique_ptr<os::Clock> clock;
            if (options.hasStart)
                clock = std::make_unique<os::ShiftedClock>(options.start);
            else
                clock = std::make_unique<os::SystemClock>();
            auto sdl = std::make_unique<SdlBackend>(std::move(clock));
            std::string error;
            if (sdl->Open(options.width, options.height, options.title.c_str(), &error)) return sdl;
            if (note) *note = "cannot open a window (" + error + "): running headless";
        }
    }
    // Reached when headless was asked for, when no display is named, and when the window failed to
    // open. Without --at, the virtual clock begins at the wall clock's current time.
    os::LocalStamp start = options.hasStart ? options.start : os::SystemClock().Now();
    return std::make_unique<HeadlessBackend>(start);
}
