/*
 * Owns one plug-in library and the widget it created. Load comes before Start; End, run again by
 * the destructor, deletes the widget before the library is closed.
 */
#include "platform/shell/WidgetHost.h"

#include <dlfcn.h>

#include <algorithm>

WidgetHost::~WidgetHost() {
    End();
    if (library_) dlclose(library_);
}

bool WidgetHost::Load(const std::string& nativePath, std::string* error) {
    // Clears any earlier error so the text read after a failed dlopen belongs to it.
    dlerror();
    library_ = dlopen(nativePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        const char* why = dlerror();
        *error = "cannot load the widget plug-in " + nativePath + ": " + (why ? why : "unknown error");
        return false;
    }
    auto create = reinterpret_cast<CreateWidgetInstanceFn>(dlsym(library_, "CreateWidgetInstance"));
    if (!create) {
        *error = "the widget plug-in " + nativePath + " has no CreateWidgetInstance export";
        return false;
    }
    widget_ = create();
    if (!widget_) {
        *error = "the widget plug-in " + nativePath + " created no widget";
        return false;
    }
    return true;
}

bool WidgetHost::Start(HomeScreen* home, std::string* error) {
    if (!widget_ || !home) return false;
    int w = 0, h = 0;
    widget_->GetGridSize(&w, &h);
    gridW_ = (w >= 1 && w <= 4) ? w : 4;
    gridH_ = (h >= 1 && h <= 4) ? h : 4;
    POINT origin = home->CellOrigin(0, 0);
    const int pw = std::min(gridW_ * kGridCellPixels, home->GetWidth());
    // On a 480 x 272 screen a 4 x 4 widget is clipped to 480 x 232, the space below the status
    // bar.
    const int ph = std::min(gridH_ * kGridCellPixels, home->GetHeight() - origin.y);
    widget_->SetPos(origin.x, origin.y, pw, ph, 0);
    widget_->SetParentWnd(home);
    home->Content()->AddChild(widget_);
    if (!widget_->StartWidget(0, nullptr)) {
        *error = "the widget did not start (StartWidget returned 0)";
        return false;
    }
    // Set only on success, so End calls EndWidget only for a started widget, yet still removes a
    // failed one from the screen.
    started_ = true;
    return true;
}

void WidgetHost::End() {
    if (!widget_) return;
    if (started_) widget_->EndWidget();
    started_ = false;
    if (UiWin* parent = widget_->GetParent()) parent->RemoveChild(widget_);
    delete widget_;
    widget_ = nullptr;
}
