// The plug-in's entry points: the library entry, which records the module
// the widget folder is derived from, and the one export the shell calls.
#include <new>

#include "widget/CalendarWidget.h"
#include "widget/model/WidgetFestivalStore.h"
#include "widget/model/WidgetFolder.h"

namespace {

enum EntryReason { kProcessAttach = 1, kProcessDetach = 0 };

// Runs on every call the system makes to the library (load and unload):
// records the library's own module and reports success. The unload frees
// what the library still holds.
int WidgetLibraryEntry(EntryReason reason) {
    widget::folder::RecordModule();
    if (reason == kProcessDetach) {
        widget::DestroyWidgetFestivalStore();
        widget::folder::Release();
    }
    return 1;
}

__attribute__((constructor)) void OnLibraryLoad() { WidgetLibraryEntry(kProcessAttach); }
__attribute__((destructor)) void OnLibraryUnload() { WidgetLibraryEntry(kProcessDetach); }

}  // namespace

// A new widget for the shell, or null when memory runs out.
extern "C" __attribute__((visibility("default"))) UiWidget* CreateWidgetInstance() {
    return new (std::nothrow) CalendarWidget;
}
