// The iCalendar export of a generated list over ten years: the events (every
// day through the widget's day model) and the calendar text.
#include <benchmark/benchmark.h>

#include "export/CalendarEvents.h"
#include "export/IcsWriter.h"
#include "festivals/FestivalStore.h"
#include "festivals/ListGenerator.h"

namespace {

calexport::ExportRange TenYears() {
    calexport::ExportRange range;
    range.fromYear = 2026;
    range.toYear = 2035;
    return range;
}

void BM_ExportTenYears(benchmark::State& state) {
    FestivalStore store;
    store.LoadBytes(festbench::GenerateList(static_cast<int>(state.range(0))));
    size_t events = 0, bytes = 0;
    for (auto _ : state) {
        std::vector<calexport::CalendarEvent> out;
        std::string error;
        calexport::BuildEvents(&store, TenYears(), &out, &error);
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
    FestivalStore store;
    store.LoadBytes(festbench::GenerateList(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::vector<calexport::CalendarEvent> out;
        std::string error;
        calexport::BuildEvents(&store, TenYears(), &out, &error);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_EventsTenYears)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
