// The SDL2 backend: a real window showing the screen image 1:1; the left
// mouse button (or a touch screen through SDL's mouse emulation) is the
// finger. Waiting is SDL_WaitEventTimeout, which sleeps in the display
// connection until input or the deadline.
#pragma once
#include <memory>
#include <string>

#include "platform/kv/KvBackend.h"
#include "platform/os/Clock.h"

struct SDL_Window;

class SdlBackend : public KvBackend {
public:
    // Takes the clock. Call Open before use.
    explicit SdlBackend(std::unique_ptr<os::Clock> clock);
    ~SdlBackend() override;

    // Opens the window; false (with `error`) when there is no display.
    bool Open(int width, int height, const char* title, std::string* error);

    const char* Name() const override { return "sdl2"; }
    os::Clock& Clock() override { return *clock_; }
    void Wait(uint64_t deadline, std::vector<KvInputEvent>* out) override;
    void Present(cairo_surface_t* screen, const RECT& damage) override;
    void SetTextInput(bool on, const RECT& area) override;

private:
    std::unique_ptr<os::Clock> clock_;
    SDL_Window* window_ = nullptr;
    bool buttonDown_ = false;
    bool initialized_ = false;
    bool noEventSource_ = false;  // dummy/offscreen driver: sleep ourselves
};
