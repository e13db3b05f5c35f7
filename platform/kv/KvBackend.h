// How frames reach a screen and input comes back. The message loop owns one
// backend: the SDL2 window or the headless one (platform/backend). Input is
// raw: pointer down/move/up in screen pixels, keys and text; the loop turns
// it into touches, double taps and long presses.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kv/KvTypes.h"

namespace os {
class Clock;
}

struct KvInputEvent {
    enum Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        Key,    // `key`: backend key code
        Text,   // `text`: UTF-8 typed text
        Close,  // the user closed the window (`key` 0) / the run is over (`key` kRunOver)
        Expose  // the screen must be shown again (the image is unchanged)
    } kind;
    // `key` of a Close that ends the run whatever the program wants (a
    // headless run's end), as opposed to a person closing the window.
    static constexpr UINT kRunOver = 1;
    KvInputEvent(Kind k = Expose, int px = 0, int py = 0) : kind(k), x(px), y(py) {}
    int x = 0;
    int y = 0;
    UINT key = 0;
    std::string text;
};

class KvBackend {
public:
    virtual ~KvBackend() = default;
    virtual const char* Name() const = 0;
    // The clock the loop's timers and gestures run on.
    virtual os::Clock& Clock() = 0;
    // Blocks until input arrives or the clock reaches `deadline` (a tick of
    // Clock(); UINT64_MAX: no deadline), appending the input to `out`.
    // Never spins: a backend without input sleeps until the deadline.
    virtual void Wait(uint64_t deadline, std::vector<KvInputEvent>* out) = 0;
    // Shows the screen image; `damage` is the part that changed.
    virtual void Present(cairo_surface_t* screen, const RECT& damage) = 0;
    // Text input on or off (for an on-screen or input-method keyboard).
    virtual void SetTextInput(bool on, const RECT& area) {}
};
