// A widget plug-in for the shell tests: it appends one line per call the
// shell makes to the file named by PROBE_LOG. PROBE_MODE changes it:
// "null" (CreateWidgetInstance returns null), "nostart" (StartWidget fails),
// "grid=WxH" (GetGridSize answer), "quiet" (no timer; EndWidget logs the
// local date and time).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/Clock.h"
#include "platform/shell/ShellWidget.h"
#include "platform/shell/UiWidget.h"

namespace {

// Each call opens PROBE_LOG for appending and closes it again, so every line reaches the file at
// once, in call order. With PROBE_LOG unset, or a file that cannot be opened, the line is dropped
// without any error.
void Log(const std::string& line) {
    const char* path = std::getenv("PROBE_LOG");
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

// Read afresh on every call, and empty when PROBE_MODE is unset. Modes are compared as whole
// strings, so "grid=3x1" matches none of "null", "nostart" or "quiet".
std::string Mode() {
    const char* m = std::getenv("PROBE_MODE");
    return m ? m : "";
}

class ProbeWidget : public UiWidget {
public:
    ProbeWidget() { Log("create"); }
    // The ID is released only when it is nonzero, which here means StartWidget got past the
    // "nostart" check and called SetID.
    ~ProbeWidget() override {
        if (GetID()) SW_ReleaseID(GetID());
        Log("destroy");
    }
    // Starts at 4x2, and sscanf overwrites only as far as the pattern matches: "grid=3x1" gives
    // 3x1, "grid=3" gives 3x2, and any other mode keeps 4x2.
    void GetGridSize(int* w, int* h) override {
        *w = 4;
        *h = 2;
        std::sscanf(Mode().c_str(), "grid=%dx%d", w, h);
        Log("grid");
    }
    // The start line is logged before the "nostart" check, so a test sees the call even when it
    // returns 0 and leaves no ID set.
    int StartWidget(DWORD, void*) override {
        RECT r = GetScreenRect();
        char line[160];
        std::snprintf(line, sizeof line, "start parent=%s rect=%d,%d,%d,%d", GetParentWnd() ? "yes" : "no",
                      static_cast<int>(r.left), static_cast<int>(r.top), GetWidth(), GetHeight());
        Log(line);
        if (Mode() == "nostart") return 0;
        SetID(SW_GetFreeID());
        EnableGrabMouseEventOfChildren(true);
        EnablePressedHoldSupport(true);
        if (Mode() != "quiet") SetTimer(GetParentWnd(), GetID(), 1000, nullptr);
        return 1;
    }
    // KillTimer runs in every mode, including "quiet", where StartWidget set no timer.
    void EndWidget() override {
        KillTimer(GetParentWnd(), GetID());
        if (Mode() == "quiet") {
            SYSTEMTIME st;
            GetLocalTime(&st);
            char line[80];
            std::snprintf(line, sizeof line, "end %04d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay,
                          st.wHour, st.wMinute, st.wSecond);
            Log(line);
            return;
        }
        Log("end");
    }
    // Tags each tick "own" or "other" by comparing the timer id with this widget's ID, so a test
    // can see timers that were meant for another widget.
    int OnTimer(UINT id) override {
        SYSTEMTIME st;
        GetLocalTime(&st);
        char line[80];
        std::snprintf(line, sizeof line, "timer %s %02d:%02d:%02d", id == GetID() ? "own" : "other", st.wHour,
                      st.wMinute, st.wSecond);
        Log(line);
        return 0;
    }
    int OnLButtonDown(UINT, int x, int y) override { return Touch("down", x, y); }
    int OnLButtonUp(UINT, int x, int y) override { return Touch("up", x, y); }
    int OnLButtonDblClk(UINT, int x, int y) override { return Touch("dbl", x, y); }
    int OnPressedHoldTimeup() override {
        Log("hold");
        return 0;
    }

private:
    // Logs, for example, "down 10,20" and returns 0 for every touch.
    int Touch(const char* what, int x, int y) {
        Log(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
        return 0;
    }
};

}  // namespace

// In "null" mode this returns nullptr before any ProbeWidget exists, so no "create" line is
// logged.
extern "C" UiWidget* CreateWidgetInstance() {
    if (Mode() == "null") return nullptr;
    return new ProbeWidget();
}
