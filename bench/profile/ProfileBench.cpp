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
#include "tests/common/TempDeviceRoot.h"
#include "widget/model/WidgetLayout.h"

namespace {

std::string BenchDir() {
    const char* base = std::getenv("ML_BENCH_DIR");
    return base && *base ? base : "/tmp";
}

struct Scratch {
    const mltest::TempFolder dir{"ml-bench-profile", BenchDir()};
    const std::string file = dir.File("widgetcalendar.ini");
    const std::u16string path = kv::text::FromUtf8(file);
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

// Warm start on a hostile profile of 1,000,000 bytes: the complete profile
// with padding where every binding's search has to pass it. Goal: under
// 50 ms, growing linearly with the size (compare the 250 kB rows).
//   arg 0: a junk section before all others
//   arg 1: a long value inside [Day], ahead of all of Day's keys
//   arg 2: many short junk lines inside [Day]
void BM_WarmStartHostile(benchmark::State& state) {
    Scratch s;
    { WidgetLayout first(s.path.c_str()); }
    std::u16string text;
    {
        FILE* f = std::fopen(s.file.c_str(), "rb");
        std::string bytes;
        char buf[4096];
        for (size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
        if (f) std::fclose(f);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    const size_t units = static_cast<size_t>(state.range(1)) / 2 - 1 - text.size();
    std::u16string hostile;
    const size_t day = text.find(u"[Day]\r\n") + 7;
    switch (state.range(0)) {
        case 0: hostile = u"[Junk]\r\n  X=" + std::u16string(units - 13, u'a') + u"\r\n" + text; break;
        case 1: hostile = text.substr(0, day) + u"  Pad=" + std::u16string(units - 8, u'D') + u"\r\n" + text.substr(day); break;
        default: {
            std::u16string lines;
            while (lines.size() + 9 <= units) lines += u"  Day=1\r\n";
            lines.append(units - lines.size(), u' ');
            hostile = text.substr(0, day) + lines + text.substr(day);
        }
    }
    std::string bytes = "\xFF\xFE";
    for (char16_t c : hostile) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    FILE* f = std::fopen(s.file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    profile::io::Stats before = profile::io::GetStats();
    for (auto _ : state) {
        WidgetLayout layout(s.path.c_str());
        benchmark::DoNotOptimize(layout.Width());
    }
    Report(state, before);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WarmStartHostile)
    ->ArgsProduct({{0, 1, 2}, {250000, 1000000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
