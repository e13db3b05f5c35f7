// Constructing the widget's layout: a warm start on a complete
// widgetcalendar.ini, and a first start that creates the file and writes
// every default with crash-safe replacements (each flushed to storage).
// Goals: warm start <= 5 ms, first start <= 300 ms. The counters give the
// whole-file loads and writes per construction.
//
// The scratch folder is $ML_BENCH_DIR (default /tmp): point it at the
// storage to measure, since the first start is dominated by fsync.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/kv/base/KvText.h"
#include "profile/ProfileFile.h"
#include "profile/ProfileIo.h"
#include "widget/model/WidgetLayout.h"

namespace {

struct Scratch {
    std::string dir;
    std::string file;
    std::u16string path;
    Scratch() {
        const char* base = std::getenv("ML_BENCH_DIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/ml-bench-profile-XXXXXX";
        dir = mkdtemp(tmpl.data()) ? tmpl : "/tmp";
        file = dir + "/widgetcalendar.ini";
        path = kvtext::FromUtf8(file);
    }
    ~Scratch() {
        unlink(file.c_str());
        rmdir(dir.c_str());
    }
};

void Report(benchmark::State& state, profile::io::Stats before) {
    profile::io::Stats s = profile::io::GetStats();
    double n = static_cast<double>(state.iterations());
    state.counters["loads"] = static_cast<double>(s.loads - before.loads) / n;
    state.counters["writes"] = static_cast<double>(s.writes - before.writes) / n;
}

void BM_WarmStart(benchmark::State& state) {
    Scratch s;
    { WidgetLayout first(s.path.c_str()); }
    profile::io::Stats before = profile::io::GetStats();
    for (auto _ : state) {
        WidgetLayout layout(s.path.c_str());
        benchmark::DoNotOptimize(layout.Width());
    }
    Report(state, before);
}
BENCHMARK(BM_WarmStart)->Unit(benchmark::kMillisecond);

// Warm start with every read going to the file (no batch): the cost of the
// plain one-load-per-binding design.
void BM_WarmStartOneLoadPerKey(benchmark::State& state) {
    Scratch s;
    { WidgetLayout first(s.path.c_str()); }
    profile::io::Batch::SetEnabled(false);
    profile::io::Stats before = profile::io::GetStats();
    for (auto _ : state) {
        WidgetLayout layout(s.path.c_str());
        benchmark::DoNotOptimize(layout.Width());
    }
    Report(state, before);
    profile::io::Batch::SetEnabled(true);
}
BENCHMARK(BM_WarmStartOneLoadPerKey)->Unit(benchmark::kMillisecond);

void FirstStart(benchmark::State& state, bool batched) {
    Scratch s;
    profile::io::Batch::SetEnabled(batched);
    profile::io::Stats before = profile::io::GetStats();
    for (auto _ : state) {
        state.PauseTiming();
        unlink(s.file.c_str());
        state.ResumeTiming();
        WidgetLayout layout(s.path.c_str());
        benchmark::DoNotOptimize(layout.Width());
    }
    Report(state, before);
    profile::io::Batch::SetEnabled(true);
}

// The widget's way: the layout's defaults collected and written at once.
void BM_FirstStart(benchmark::State& state) { FirstStart(state, true); }
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond);

// One crash-safe replacement per missing key.
void BM_FirstStartOneWritePerKey(benchmark::State& state) { FirstStart(state, false); }
BENCHMARK(BM_FirstStartOneWritePerKey)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
