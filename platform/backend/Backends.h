// Choosing a backend for a program: the SDL2 window when a display is
// available and not --headless, otherwise the headless one.
#pragma once
#include <memory>
#include <string>

#include "platform/kv/KvBackend.h"
#include "platform/os/Clock.h"

struct KvBackendOptions {
    bool headless = false;
    bool hasStart = false;       // start the clock at `start` instead of now
    os::LocalStamp start;
    std::string title = "Moonleaf";
    int width = 480;
    int height = 720;
};

// Opens a backend. When a window was asked for but none can be opened,
// `note` explains why and a headless backend is returned.
std::unique_ptr<KvBackend> KvOpenBackend(const KvBackendOptions& options, std::string* note);

// Whether the environment names a display (X11 or Wayland) or an explicit
// SDL video driver.
bool KvDisplayAvailable();
