#include "widget/model/WidgetFestivalStore.h"

#include <new>

#include "calendar/LunarDate.h"
#include "festivals/FestivalStore.h"
#include "widget/model/WidgetFolder.h"

namespace widget {

namespace {

FestivalStore* g_store = nullptr;

// The widget never writes the list: no image of the file is kept.
bool LoadWidgetList(FestivalStore* store) {
    return store->LoadForReading(widget::folder::File(FestivalStore::kListFileName));
}

}  // namespace

void InstallWidgetFestivalStore() { LunarDate::SetConstructionHook(&EnsureWidgetFestivalStore); }

void EnsureWidgetFestivalStore() {
    if (g_store) return;
    FestivalStore* store = new (std::nothrow) FestivalStore;
    if (!store) return;  // no memory: every query falls back or finds nothing
    if (!LoadWidgetList(store)) {
        store->Clear();
        delete store;
        return;
    }
    g_store = store;
}

FestivalStore* WidgetFestivalStore() { return g_store; }

bool ReloadWidgetFestivalStore() {
    if (!g_store) return false;
    g_store->Clear();
    return LoadWidgetList(g_store);
}

void DestroyWidgetFestivalStore() {
    delete g_store;
    g_store = nullptr;
}

}  // namespace widget
