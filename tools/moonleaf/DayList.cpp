#include "tools/moonleaf/DayList.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "festivals/FestivalStore.h"

namespace moonleaf {

bool LoadDayList(const char* list, FestivalStore* store, FestivalStore** dayStore) {
    *dayStore = nullptr;
    bool loaded = false;
    if (list) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(list, ec)) return false;
        // Found but unreadable: an empty list, as the widget would have.
        std::ifstream in(list, std::ios::binary);
        loaded = store->LoadBytes(in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string());
    } else {
        loaded = store->Load(FestivalStore::kDefaultListPath);
    }
    if (loaded) *dayStore = store;
    return true;
}

}  // namespace moonleaf
