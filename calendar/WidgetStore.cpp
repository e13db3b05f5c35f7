// Placeholder until the festival store exists: no store, so every festival
// query falls back to the fixed tables.
#include "calendar/WidgetStore.h"

void EnsureWidgetFestivalStore() {}
FestivalStore* WidgetFestivalStore() { return nullptr; }
void DestroyWidgetFestivalStore() {}
