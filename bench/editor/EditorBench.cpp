// Brimwell's speed goals, with 10,000-record lists on a headless screen:
//   start to first frame   (list file loaded, main window built, painted)  <= 300 ms
//   switching category     (into a kind of 10,000 records, painted)        <=  20 ms
//   saving                 (10,000 records written to the list file)       <=  50 ms
// Run: build/bench/editor/bench_editor
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editor/CSampleMainWnd.h"
#include "handshake/WidgetHandshake.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/KvTheme.h"
#include "platform/kv/base/KvText.h"
#include "platform/kv/controls/KvDialogScript.h"
#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/os/Registry.h"
#include "tests/common/TempDeviceRoot.h"

namespace {

// A device root with a 10,000-record list in the given section, a few
// records in every other one, and a shown widget that never polled (so
// nothing asks a question).
struct Device {
    // Declared first and built before the constructor body runs, so the temporary root exists when
    // the body writes the list file and the registry values.
    const mltest::TempDeviceRoot root{"brimwell-bench"};
    explicit Device(const char* bigSection) {
        std::string list;
        const char* sections[] = {"LunarBirth", "SolarBirth", "Lunar", "Solar", "LunarHoliday", "SolarHoliday"};
        for (const char* s : sections) {
            list += std::string("[") + s + "]\n";
            // If bigSection names none of these sections, every section gets five records.
            const int n = std::string(s) == bigSection ? 10000 : 5;
            for (int i = 0; i < n; ++i)
                list += std::to_string(198001 + i % 12) + "16|名字" +
                        std::to_string(i % 1000) + "|生日快乐，第" + std::to_string(i) + "条\n";
        }
        list += "[SolarRemind]\n1|每周|周一\n15|每月|房租\n20301001|倒计|假期\n20090102|顺计|戒烟\n";
        // The UTF-8 text passes through UTF-16 into the ANSI code page before it is written as the
        // widget folder's list file.
        mltest::WriteBytes(root.MakeWidgetFolder() + "/sys_festivals.txt", os::Utf16ToAnsi(kv::text::FromUtf8(list)));
        HKEY key = nullptr;
        // Sets the refresh request to 0 and the hidden flag to 1, each written as a 4-byte DWORD.
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, handshake::kWidgetRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr);
        DWORD zero = 0;
        RegSetValueExW(key, handshake::kRefreshRequestValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4);
        DWORD hidden = 1;
        RegSetValueExW(key, handshake::kHiddenValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&hidden), 4);
        RegCloseKey(key);
    }
};

std::unique_ptr<KvMessageLoop> NewLoop() {
    os::LocalStamp start;
    // A fixed start clock, so every run sees the same date.
    os::ParseLocalStamp("2010-02-14 12:00:00", &start);
    auto backend = std::make_unique<HeadlessBackend>(start);
    backend->SetCloseWhenIdle(false);
    return std::make_unique<KvMessageLoop>(std::move(backend));
}

void OpenMain(CSampleMainWnd* w) {
    const RECT a = KvGetWorkArea();
    // The main window covers the whole work area.
    w->Create(a.left, a.top, a.right - a.left, a.bottom - a.top, nullptr, 0, 0, 0);
    w->SetBgColor(KvGetThemeColor(0));
    w->Show(true, true);
}

void BM_StartToFirstFrame(benchmark::State& state) {
    Device device("LunarBirth");
    KvDialogScript::Reset();
    KvDialogScript::SetStrict(true);
    auto loop = NewLoop();
    // Each pass builds and paints a new main window. Its destruction is paused out of the timing,
    // so only the work up to the first frame is measured.
    for (auto _ : state) {
        auto w = std::make_unique<CSampleMainWnd>();
        OpenMain(w.get());
        loop->PaintNow();
        benchmark::DoNotOptimize(loop->FrameCount());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwitchCategory(benchmark::State& state) {
    Device device("Solar");
    KvDialogScript::Reset();
    KvDialogScript::SetStrict(true);
    auto loop = NewLoop();
    CSampleMainWnd w;
    OpenMain(&w);
    loop->PaintNow();
    // Each timed pass taps the category bar and then the sub-category bar with index 1 to reach
    // the 10,000-row Solar list, then paints. The untimed part checks the row count and taps
    // category 0, so the next pass starts from the same view.
    for (auto _ : state) {
        // 生日 -> 节假日 / 公历节日 (10,000 rows), painted each time.
        w.OnControlCommand(MAKEWPARAM(CSampleMainWnd::kCategoryBarId, KVCC_TAP), 1);
        w.OnControlCommand(MAKEWPARAM(CSampleMainWnd::kSubCategoryBarId, KVCC_TAP), 1);
        loop->PaintNow();
        state.PauseTiming();
        if (w.List().GetItemCount() != 10000) state.SkipWithError("wrong view");
        w.OnControlCommand(MAKEWPARAM(CSampleMainWnd::kCategoryBarId, KVCC_TAP), 0);
        loop->PaintNow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SwitchCategory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Save(benchmark::State& state) {
    Device device("LunarBirth");
    KvDialogScript::Reset();
    KvDialogScript::SetStrict(true);
    auto loop = NewLoop();
    CSampleMainWnd w;
    OpenMain(&w);
    for (auto _ : state) {
        // Only the save of the same loaded store is timed, once per pass, with no painting.
        if (!w.Collection()->GetStore()->SaveDefault()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
