// The widget's process-wide festival store: created and loaded from the
// widget folder by the first LunarDate of the process, reloaded in place on a
// refresh request, and absent while loading fails (the next LunarDate tries
// again). UI thread only.
#pragma once

class FestivalStore;

// Creates and loads the store when it does not exist yet.
void EnsureWidgetFestivalStore();
// The store, or null when absent.
FestivalStore* WidgetFestivalStore();
// Refresh request: empties the store and reads the list file again when the
// store exists (a missing file leaves it empty but in place). Returns the
// load's result; false without a store.
bool ReloadWidgetFestivalStore();
// Destroys the store (library unload, tests).
void DestroyWidgetFestivalStore();
