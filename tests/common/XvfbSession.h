// An Xvfb display for end-to-end tests of SDL2 windows: started on a free
// display number that Xvfb picks itself (so parallel tests never race for
// one), driven with xdotool and photographed with ImageMagick's import.
// Everything lives in a fresh temporary folder, removed at the end unless
// ML_KEEP_E2E is set.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/common/Subprocess.h"
#include "tests/common/TempDeviceRoot.h"

namespace mltest {

class XvfbSession {
public:
    // `tmpPrefix` names the temporary folder, e.g. "ml-e2e".
    explicit XvfbSession(const std::string& tmpPrefix) : tmp_(tmpPrefix), dir_(tmp_.Path()) {
        if (std::getenv("ML_KEEP_E2E")) tmp_.Keep();
        int fds[2];
        if (pipe(fds) != 0) return;
        xvfb_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "640x800x24", "-nolisten", "tcp"}, {},
                      dir_ + "/xvfb", fds[1]);
        close(fds[1]);
        std::string number;
        if (xvfb_ > 0) {
            pollfd p{fds[0], POLLIN, 0};
            char c;
            while (poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            Stop(xvfb_);
            xvfb_ = 0;
            return;
        }
        display_ = ":" + number;
    }
    ~XvfbSession() {
        Stop(app_);
        Stop(xvfb_);
    }
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    bool Up() const { return xvfb_ > 0; }
    const std::string& Dir() const { return dir_; }
    const std::string& Display() const { return display_; }

    // Starts the program under test on this display (SDL on X11), with
    // stdout to Dir()/`out` and stderr to Dir()/`out`.err. It is ended at the
    // latest when the session ends.
    bool Launch(const std::vector<std::string>& args, std::vector<std::string> env, const std::string& out) {
        env.push_back("DISPLAY=" + display_);
        env.push_back("SDL_VIDEODRIVER=x11");
        app_ = Spawn(args, env, dir_ + "/" + out);
        return app_ > 0;
    }
    // Waits up to `ms` for the launched program; its exit status, or -1.
    int WaitApp(int ms) {
        bool reaped = false;
        const int status = WaitExit(app_, ms, &reaped);
        if (reaped) app_ = 0;
        return status;
    }
    // The file Dir()/`name` as text.
    std::string Read(const std::string& name) const { return ReadBytes(dir_ + "/" + name); }

    // Runs a command line with DISPLAY set; its output, stderr dropped.
    std::string X(const std::string& args) { return Shell("DISPLAY=" + display_ + " " + args + " 2>/dev/null"); }
    // The id of the first visible window titled exactly `title`, waiting up
    // to 5 s for it; empty if none.
    std::string FindWindow(const std::string& title) {
        return X("timeout 5 xdotool search --sync --onlyvisible --name '^" + title + "$' | head -1");
    }
    void Click(const std::string& window, int x, int y) {
        X("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    }
    // A photo of `window` saved as Dir()/`name`; check its status.
    cairo_surface_t* Photo(const std::string& window, const std::string& name) {
        const std::string path = dir_ + "/" + name;
        X("import -window " + window + " png:'" + path + "'");
        return cairo_image_surface_create_from_png(path.c_str());
    }

private:
    TempFolder tmp_;
    std::string dir_, display_;
    pid_t xvfb_ = 0, app_ = 0;
};

// The RGB of one pixel of an image surface (ARGB32 or RGB24).
inline uint32_t Pixel(cairo_surface_t* s, int x, int y) {
    const uint8_t* d = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4;
    return *reinterpret_cast<const uint32_t*>(d) & 0xffffff;
}

}  // namespace mltest
