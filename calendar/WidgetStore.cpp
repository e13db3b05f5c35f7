// The widget's process-wide festival store. Created and loaded by the first
// LunarDate of the process; a load that finds no list file destroys it again
// so that the next LunarDate tries anew. UI thread only, so no lock.
#include "calendar/WidgetStore.h"

#include <new>

#include "festivals/FestivalStore.h"

namespace {

FestivalStore* g_store = nullptr;

}  // namespace

void EnsureWidgetFestivalStore() {
    if (g_store) return;
    FestivalStore* store = new (std::nothrow) FestivalStore;
    if (!store) return;  // no memory: every query falls back or finds nothing
    if (!store->LoadFromWidgetFolder()) {
        store->Clear();
        delete store;
        return;
    }
    g_store = store;
}

FestivalStore* WidgetFestivalStore() { return g_store; }

bool ReloadWidgetFestivalStore() {
    if (!g_store) return false;
    return g_store->Reload();
}

void DestroyWidgetFestivalStore() {
    delete g_store;
    g_store = nullptr;
}
