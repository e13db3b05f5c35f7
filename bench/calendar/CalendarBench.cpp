// Every day of the lunar range (LunarDate::kFirstDate..kLastDate): the engine's
// conversion and all of a day's engine queries, against ICU's Chinese
// calendar converting the same days. Prints ns per day and the ratio.
#include <benchmark/benchmark.h>
#include <unicode/ucal.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "calendar/LunarDate.h"

namespace {

// One Gregorian day of the range: year, month and day feed the engine's LunarDate constructor, and
// dayNumber feeds ICU's time in milliseconds.
struct Day {
    int32_t year, month, day;
    int32_t dayNumber;
};

// Built on the first call and then shared by all three benchmarks and the reporter. As a
// function-local static it is built only once, even if several threads call it.
const std::vector<Day>& RangeDays() {
    static const std::vector<Day> days = [] {
        std::vector<Day> v;
        calendar::SystemTime t{1900, 1, 0, 31};
        const int32_t last = DayNumber(LunarDate::kLastDate);
        // The date t and the number n advance together, one day per pass, because the comma runs
        // StepDay after each push. Each entry pairs a date with its own number only because t
        // starts at 1900-01-31, which this table takes as kFirstDate.
        for (int32_t n = DayNumber(LunarDate::kFirstDate); n <= last; ++n, StepDay(&t, false)) {
            v.push_back({t.year, t.month, t.day, n});
        }
        return v;
    }();
    return days;
}

// Converts every day of the range with the engine, then runs `perDay` on it.
template <typename PerDay>
void EngineOverRange(benchmark::State& state, PerDay perDay) {
    // Fetched before the timed loop, so building the table on first use is not timed.
    const auto& days = RangeDays();
    for (auto _ : state) {
        for (const Day& d : days) {
            // Each day gets a fresh LunarDate, so nothing from the previous day carries over.
            // ToLunar must run before perDay reads any lunar field.
            LunarDate day(d.year, d.month, d.day);
            day.ToLunar();
            perDay(day);
        }
    }
    // Items are days, so the reported rate is days per second. The reporter divides by the same
    // count.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(days.size()));
}

void BM_EngineToLunar(benchmark::State& state) {
    EngineOverRange(state, [](LunarDate& day) { benchmark::DoNotOptimize(day.lunarDay); });
}
BENCHMARK(BM_EngineToLunar)->Unit(benchmark::kMillisecond);

void BM_EngineDayAllQueries(benchmark::State& state) {
    EngineOverRange(state, [](LunarDate& day) {
        // The queries that answer through pointers write here. Summing the values below keeps
        // those writes observed.
        uint8_t a = 0, b = 0, z = 0, s = 0, t = 0;
        benchmark::DoNotOptimize(day.IsLeapMonth());
        benchmark::DoNotOptimize(day.MonthName());
        benchmark::DoNotOptimize(day.DayName());
        benchmark::DoNotOptimize(day.SolarTerms()->secondDay);
        benchmark::DoNotOptimize(day.YearGanZhi(&a, &b));
        benchmark::DoNotOptimize(day.Zodiac(&z));
        benchmark::DoNotOptimize(day.MonthGanZhi());
        benchmark::DoNotOptimize(day.DayGanZhi(&s, &t));
        benchmark::DoNotOptimize(a + b + z + s + t);
    });
}
BENCHMARK(BM_EngineDayAllQueries)->Unit(benchmark::kMillisecond);

void BM_IcuChinese(benchmark::State& state) {
    const auto& days = RangeDays();
    UErrorCode status = U_ZERO_ERROR;
    UCalendar* cal = ucal_open(u"UTC", -1, "en@calendar=chinese", UCAL_DEFAULT, &status);
    if (U_FAILURE(status)) {
        state.SkipWithError("ICU Chinese calendar unavailable");
        return;
    }
    for (auto _ : state) {
        for (const Day& d : days) {
            // Takes day number 719163 as the Unix epoch day and adds 43200 s, so the instant is
            // noon UTC, away from either midnight. For example, dayNumber 719164 gives (86400 +
            // 43200) * 1000 = 129,600,000 ms.
            ucal_setMillis(cal, ((d.dayNumber - 719163.0) * 86400.0 + 43200.0) * 1000.0, &status);
            // Status is not checked after each call, because an ICU call made with a failed status
            // does nothing. One check after the loop covers the whole run.
            benchmark::DoNotOptimize(ucal_get(cal, UCAL_EXTENDED_YEAR, &status));
            benchmark::DoNotOptimize(ucal_get(cal, UCAL_MONTH, &status));
            benchmark::DoNotOptimize(ucal_get(cal, UCAL_IS_LEAP_MONTH, &status));
            benchmark::DoNotOptimize(ucal_get(cal, UCAL_DATE, &status));
        }
    }
    // Closed before the status check, so the calendar is released on both paths.
    ucal_close(cal);
    if (U_FAILURE(status)) state.SkipWithError("ICU conversion failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(days.size()));
}
BENCHMARK(BM_IcuChinese)->Unit(benchmark::kMillisecond);

// The console report, then ns per day of each benchmark and the ratios of
// ICU to the engine.
class DayReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Only plain iteration runs are counted. Aggregate rows from repetitions are skipped,
            // and so are runs with zero iterations, which would divide by zero, and failed runs.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
            // Turns accumulated seconds into ns per day. For example, 0.5 s of CPU over 10
            // iterations of 50,000 days gives 0.5 * 1e9 / 10 / 50,000 = 1000 ns.
            const double perDay = 1e9 / double(run.iterations) / double(RangeDays().size());
            // Keyed by function name, so with repetitions the last run wins. The map prints the
            // names in alphabetical order.
            nsPerDay_[run.run_name.function_name] = {run.cpu_accumulated_time * perDay,
                                                     run.real_accumulated_time * perDay};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const SolarDate a = LunarDate::kFirstDate, b = LunarDate::kLastDate;
        std::printf("\nns per day over %zu days (%04d-%02d-%02d..%04d-%02d-%02d), CPU time (wall time):\n",
                    RangeDays().size(), a.year, a.month, a.day, b.year, b.month, b.day);
        for (const auto& [name, ns] : nsPerDay_) {
            std::printf("  %-26s %10.1f ns (%.1f ns)\n", name.c_str(), ns.cpu, ns.real);
        }
        const auto icu = nsPerDay_.find("BM_IcuChinese");
        // engine + 3 drops the "BM_" prefix from the printed name. A ratio is printed only when
        // both runs were recorded and the engine time is above zero: ICU at 900 ns against the
        // engine at 300 ns prints 3.0 x.
        for (const char* engine : {"BM_EngineToLunar", "BM_EngineDayAllQueries"}) {
            const auto e = nsPerDay_.find(engine);
            if (icu != nsPerDay_.end() && e != nsPerDay_.end() && e->second.cpu > 0) {
                std::printf("  ICU / %-20s %10.1f x\n", engine + 3, icu->second.cpu / e->second.cpu);
            }
        }
        std::fflush(stdout);
    }

private:
    struct Times {
        double cpu, real;
    };
    std::map<std::string, Times> nsPerDay_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    DayReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
