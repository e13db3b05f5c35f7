// Load, save and ViewDate over generated lists. Counters report the time per
// record (the goals: load and save at most 1 us, ViewDate at most 20 ns).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/festivals/ListGenerator.h"
#include "festivals/FestivalStore.h"
#include "festivals/ListFileWriter.h"
#include "tests/common/TempDeviceRoot.h"

namespace {

constexpr int kListRecords = 100000;
constexpr int kViewRecords = 10000;

struct GeneratedFile {
    // Declared before path, so dir is already built when path's initializer calls dir.File(name).
    const mltest::TempFolder dir{"fest-bench"};
    const std::string path;
    size_t bytes = 0;
    GeneratedFile(int records, const char* name) : path(dir.File(name)) {
        const std::string text = festbench::GenerateList(records);
        bytes = text.size();
        mltest::WriteBytes(path, text);
    }
};

std::u16string Wide(const std::string& s) { return kv::text::FromUtf8(s); }

void PerRecord(benchmark::State& state, int records) {
    // The iteration-invariant rate gives records per second over all iterations, and kInvert turns
    // that into seconds per record. For example, 100,000 records in 50 ms per iteration is
    // 2,000,000 per second, shown as 0.5 us.
    state.counters["per_record"] =
        benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Load(benchmark::State& state) {
    // Static, so the file is generated once and reused by later runs of this benchmark.
    static GeneratedFile file(kListRecords, "fest_bench_load");
    for (auto _ : state) {
        FestivalStore store;
        // A new store each pass, so every load starts empty.
        store.Load(Wide(file.path));
        benchmark::DoNotOptimize(store.ListCount(1));
    }
    state.counters["file_bytes"] = static_cast<double>(file.bytes);
    PerRecord(state, kListRecords);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
    static GeneratedFile file(kListRecords, "fest_bench_save_src");
    FestivalStore store;
    store.Load(Wide(file.path));
    const std::string out = file.path + ".out";
    for (auto _ : state) {
        if (!store.Save(Wide(out))) state.SkipWithError("save failed");
    }
    // Every pass overwrites the same output file, which is removed once after the loop.
    std::remove(out.c_str());
    PerRecord(state, kListRecords);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// The text alone, without the file system's share (temporary file, fsync).
void BM_FormatListText(benchmark::State& state) {
    static GeneratedFile file(kListRecords, "fest_bench_text_src");
    FestivalStore store;
    store.Load(Wide(file.path));
    for (auto _ : state) benchmark::DoNotOptimize(festivals::ListFileText(store));
    PerRecord(state, kListRecords);
}
BENCHMARK(BM_FormatListText)->Unit(benchmark::kMillisecond);

void BM_ViewDate(benchmark::State& state) {
    FestivalStore store;
    store.LoadBytes(festbench::GenerateList(kViewRecords, Solar));
    int day = 0;
    for (auto _ : state) {
        // The day cycles 1..28 (0 becomes 1, and 28 wraps back to 1), a range of days every month
        // has.
        day = day % 28 + 1;
        store.ViewDate(5, day, Solar, 0);
        benchmark::DoNotOptimize(store.ViewCount());
    }
    // The record count comes from the loaded store, not from kViewRecords.
    PerRecord(state, static_cast<int>(store.ListCount(Solar)));
}
BENCHMARK(BM_ViewDate)->Unit(benchmark::kMicrosecond);

void BM_ViewDateReminders(benchmark::State& state) {
    FestivalStore store;
    store.LoadBytes(festbench::GenerateList(kViewRecords, SolarRemind));
    int day = 0;
    for (auto _ : state) {
        day = day % 31 + 1;
        // The day runs 1..31, and the first argument runs 1..7 from day % 7 + 1; for example, day
        // 10 gives 4.
        store.ViewDate(day % 7 + 1, day, SolarRemind, Monthly);
        benchmark::DoNotOptimize(store.ViewCount());
    }
    PerRecord(state, static_cast<int>(store.ListCount(SolarRemind)));
}
BENCHMARK(BM_ViewDateReminders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
