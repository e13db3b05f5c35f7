#include "platform/backend/SdlBackend.h"

#include <SDL2/SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

SdlBackend::SdlBackend(std::unique_ptr<os::Clock> clock) : clock_(std::move(clock)) {}

SdlBackend::~SdlBackend() {
    if (window_) SDL_DestroyWindow(window_);
    if (initialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::Open(int width, int height, const char* title, std::string* error) {
    // Only video: joystick and sensor subsystems would make SDL poll. SDL's
    // own SIGINT/SIGTERM handlers turn those signals into a close.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, "0");
    // The screen image is copied into a plain window surface: no GL
    // renderer behind it (on X11 that would map Mesa and LLVM, ~90 MB, and
    // driver threads that wake up on every frame).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    initialized_ = true;
    // With DISPLAY or WAYLAND_DISPLAY naming no reachable server, SDL falls
    // back to its offscreen driver and would run an invisible window. Only
    // when asked for through SDL_VIDEODRIVER is a window without a screen
    // what the user wants.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // The dummy and offscreen drivers have no event source to wait on: SDL
    // would poll every millisecond. Those sleep in Wait instead.
    noEventSource_ = driver && (!std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen"));
    if (noEventSource_ && !(asked && *asked)) {
        if (error) {
            const char* display = std::getenv("DISPLAY");
            *error = std::string("no display server answered") + (display && *display ? " at DISPLAY=" : "") +
                     (display && *display ? display : "");
        }
        return false;
    }
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_SHOWN);
    if (!window_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_StopTextInput();
    return true;
}

void SdlBackend::Wait(uint64_t deadline, std::vector<KvInputEvent>* out) {
    SDL_Event e;
    bool got;
    if (noEventSource_) {
        // Sleep to the deadline (a signal, which SDL turns into a quit event,
        // ends the sleep early), then take what SDL has queued.
        if (deadline == UINT64_MAX) {
            pause();
        } else {
            uint64_t now = clock_->TickMs();
            if (deadline > now) {
                uint64_t ms = deadline - now;
                timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
                nanosleep(&ts, nullptr);
            }
        }
        got = SDL_PollEvent(&e) == 1;
    } else if (deadline == UINT64_MAX) {
        got = SDL_WaitEvent(&e) == 1;
    } else {
        uint64_t now = clock_->TickMs();
        if (deadline <= now) return;
        uint64_t wait = std::min<uint64_t>(deadline - now, INT_MAX);
        got = SDL_WaitEventTimeout(&e, static_cast<int>(wait)) == 1;
    }
    while (got) {
        switch (e.type) {
            case SDL_QUIT: out->push_back({KvInputEvent::Close}); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    buttonDown_ = true;
                    out->push_back({KvInputEvent::PointerDown, e.button.x, e.button.y});
                }
                break;
            case SDL_MOUSEMOTION:
                if (buttonDown_ && (e.motion.state & SDL_BUTTON_LMASK))
                    out->push_back({KvInputEvent::PointerMove, e.motion.x, e.motion.y});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && buttonDown_) {
                    buttonDown_ = false;
                    out->push_back({KvInputEvent::PointerUp, e.button.x, e.button.y});
                }
                break;
            case SDL_KEYDOWN: {
                KvInputEvent k{KvInputEvent::Key};
                k.key = static_cast<UINT>(e.key.keysym.sym);
                out->push_back(k);
                break;
            }
            case SDL_TEXTINPUT: {
                KvInputEvent t{KvInputEvent::Text};
                t.text = e.text.text;
                out->push_back(t);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    out->push_back({KvInputEvent::Expose});
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && buttonDown_) {
                    // The pointer went elsewhere mid-press: the touch ends
                    // where it was last seen.
                    buttonDown_ = false;
                    int x = 0, y = 0;
                    SDL_GetMouseState(&x, &y);
                    out->push_back({KvInputEvent::PointerUp, x, y});
                }
                break;
            default: break;
        }
        got = SDL_PollEvent(&e) == 1;
    }
}

void SdlBackend::Present(cairo_surface_t* screen, const RECT& damage) {
    if (!window_) return;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    cairo_surface_flush(screen);
    const int sw = cairo_image_surface_get_width(screen);
    const int sh = cairo_image_surface_get_height(screen);
    const int stride = cairo_image_surface_get_stride(screen);
    const unsigned char* src = cairo_image_surface_get_data(screen);
    // Cairo's ARGB32 is SDL's ARGB8888 in native byte order.
    SDL_Surface* wrap = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(src), sw, sh, 32, stride,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!wrap) return;
    SDL_SetSurfaceBlendMode(wrap, SDL_BLENDMODE_NONE);
    SDL_Rect r{static_cast<int>(damage.left), static_cast<int>(damage.top),
               static_cast<int>(damage.right - damage.left), static_cast<int>(damage.bottom - damage.top)};
    SDL_BlitSurface(wrap, &r, target, &r);
    SDL_FreeSurface(wrap);
    SDL_UpdateWindowSurfaceRects(window_, &r, 1);
}

void SdlBackend::SetTextInput(bool on, const RECT& area) {
    if (on) {
        SDL_Rect r{static_cast<int>(area.left), static_cast<int>(area.top),
                   static_cast<int>(area.right - area.left), static_cast<int>(area.bottom - area.top)};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}
