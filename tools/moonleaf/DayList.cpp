#include "tools/moonleaf/DayList.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "festivals/FestivalStore.h"
#include "platform/os/ReadOpen.h"

namespace moonleaf {

bool LoadDayList(const char* list, FestivalStore* store, FestivalStore** dayStore) {
    *dayStore = nullptr;
    bool loaded = false;
    if (list) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(list, ec)) return false;
        // Found but unreadable: an empty list, as the widget would have.
        // (Opened without blocking, should it have become a FIFO meanwhile.)
        std::string bytes;
        if (!os::ReadRegularFile(list, INT64_MAX, &bytes)) bytes.clear();
        loaded = store->LoadBytes(bytes);
    } else {
        loaded = store->Load(FestivalStore::kDefaultListPath);
    }
    if (loaded) *dayStore = store;
    return true;
}

}  // namespace moonleaf
