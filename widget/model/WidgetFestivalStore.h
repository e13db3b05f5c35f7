// The widget's process-wide festival store: sys_festivals.txt of the widget
// folder. Created and loaded by the first LunarDate the widget constructs
// (through the construction hook InstallWidgetFestivalStore sets), reloaded in
// place on a refresh request, and absent while loading fails (the next
// LunarDate tries again). UI thread only, so no lock.
#pragma once

class FestivalStore;

namespace widget {

// Makes every LunarDate constructed from now on create the store when it is
// absent. The widget calls it once it exists; calling it again is harmless.
void InstallWidgetFestivalStore();
// Creates and loads the store when it does not exist yet (the hook).
void EnsureWidgetFestivalStore();
// The store, or null when absent.
FestivalStore* WidgetFestivalStore();
// Refresh request: empties the store and reads the list file again when the
// store exists (a missing file leaves it empty but in place). Returns the
// load's result; false without a store.
bool ReloadWidgetFestivalStore();
// Destroys the store (library unload, tests); the hook stays installed.
void DestroyWidgetFestivalStore();

}  // namespace widget
