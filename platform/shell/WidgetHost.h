// Loading, placing, starting and ending one widget plug-in.
//
// The plug-in is a shared library exporting `CreateWidgetInstance` (C
// linkage, no arguments, returns a new UiWidget or null). It is opened with
// dlopen; its framework symbols bind to homedeck's own copy (homedeck
// exports them), so plug-in and host share one loop, clock and id pool.
#pragma once
#include <string>

#include "platform/shell/HomeScreen.h"
#include "platform/shell/UiWidget.h"

class WidgetHost {
public:
    WidgetHost() = default;
    ~WidgetHost();  // Ends and deletes the widget, then closes the library.

    // Opens the library and creates the widget. False with `error` set:
    // the library cannot be opened, lacks the export, or created nothing.
    bool Load(const std::string& nativePath, std::string* error);

    // Sizes the widget from GetGridSize (cells outside 1..4 count as 4,
    // and it is kept within the screen), places it at grid cell (0, 0) of
    // `home`, adds it and calls StartWidget. False when StartWidget fails.
    bool Start(HomeScreen* home, std::string* error);

    // EndWidget, removal from the home screen, deletion. Safe to repeat.
    void End();

    UiWidget* Widget() const { return widget_; }

private:
    void* library_ = nullptr;
    UiWidget* widget_ = nullptr;
    bool started_ = false;
    int gridW_ = 0, gridH_ = 0;
};
