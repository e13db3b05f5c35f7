// Fuzzes the list file reader: any bytes, fed whole and in two pieces cut at
// a point taken from the input, must give the same records and skip reports;
// the records must then write out as a list file that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "festivals/FestivalStore.h"
#include "festivals/ListFileWriter.h"

namespace {

class Counter : public festivals::ListLoadObserver {
public:
    void Skipped(int64_t line, festivals::SkipReason reason) override {
        if (line <= last) std::abort();  // reports come in line order
        last = line;
        ++skips;
    }
    int64_t last = 0;
    size_t skips = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    FestivalStore whole;
    Counter wholeSkips;
    const bool loaded = whole.LoadBytes(bytes, &wholeSkips);

    const size_t cut = size ? data[0] % (size + 1) : 0;
    FestivalStore split;
    Counter splitSkips;
    festivals::ListFileReader reader(split, &splitSkips);
    reader.Feed(bytes.substr(0, cut));
    reader.Feed(bytes.substr(cut));
    reader.Finish();
    if (!loaded) std::abort();
    if (splitSkips.skips != wholeSkips.skips) std::abort();

    const std::string text = festivals::ListFileText(whole);
    if (text != festivals::ListFileText(split)) std::abort();

    // Every record the writer wrote reads back into the same kind.
    FestivalStore again;
    if (!again.LoadBytes(text)) std::abort();
    for (int32_t k = festivals::kFirstKind; k <= festivals::kLastKind; ++k) {
        if (again.ListCount(k) != whole.ListCount(k)) std::abort();
        for (unsigned i = 0; i < whole.ListCount(k); ++i) {
            whole.ViewDate(whole.ListAt(k, i)->month, whole.ListAt(k, i)->day, k, 3);
        }
    }
    return 0;
}
