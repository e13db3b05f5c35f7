// The iCalendar export of a generated list over ten years: the events (every
// day through the widget's day model) and the calendar text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "calendar/WidgetStore.h"
#include "export/CalendarEvents.h"
#include "export/IcsWriter.h"
#include "festivals/FestivalStore.h"
#include "festivals/ListGenerator.h"
#include "platform/kv/base/KvText.h"

namespace {

// A widget folder holding a generated list of `records` records.
class ListFolder {
public:
    explicit ListFolder(int records) {
        char tmpl[] = "/tmp/moonleaf-bench.XXXXXX";
        folder_ = mkdtemp(tmpl);
        std::ofstream(folder_ + "/sys_festivals.txt", std::ios::binary) << festbench::GenerateList(records);
        FestivalStore::SetWidgetFolder(kvtext::FromUtf8(folder_ + "/"));
        DestroyWidgetFestivalStore();
        EnsureWidgetFestivalStore();
    }
    ~ListFolder() {
        DestroyWidgetFestivalStore();
        std::filesystem::remove_all(folder_);
    }

private:
    std::string folder_;
};

void BM_ExportTenYears(benchmark::State& state) {
    ListFolder folder(static_cast<int>(state.range(0)));
    calexport::ExportRange range;
    range.fromYear = 2026;
    range.toYear = 2035;
    size_t events = 0, bytes = 0;
    for (auto _ : state) {
        std::vector<calexport::CalendarEvent> out;
        std::string error;
        calexport::BuildEvents(range, &out, &error);
        const std::string text = calexport::CalendarText(out, 0);
        events = out.size();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["events"] = static_cast<double>(events);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportTenYears)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The events alone, without the calendar text.
void BM_EventsTenYears(benchmark::State& state) {
    ListFolder folder(static_cast<int>(state.range(0)));
    calexport::ExportRange range;
    range.fromYear = 2026;
    range.toYear = 2035;
    for (auto _ : state) {
        std::vector<calexport::CalendarEvent> out;
        std::string error;
        calexport::BuildEvents(range, &out, &error);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_EventsTenYears)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
