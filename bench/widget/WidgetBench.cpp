// The widget's per-second and per-day costs on a headless home screen:
//   BM_IdleTick       the one-second tick when nothing changed: clock read,
//                     refresh-request poll through the registry, gate
//                     (goal: at most 0.5 ms)
//   BM_ComputeDay     the pure day computation of one day (goal: 2 ms)
//   BM_FullRefresh    a full refresh of the widget: computation, texts,
//                     icons, zodiac picture (ShowDate with a full refresh)
// Lists: the sample list shipped with the skin, and a large generated list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "handshake/WidgetHandshake.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/base/KvText.h"
#include "platform/os/CodePage.h"
#include "platform/os/Registry.h"
#include "tests/common/TempDeviceRoot.h"
#include "widget/CalendarWidget.h"
#include "widget/model/DayModel.h"
#include "widget/model/WidgetFestivalStore.h"
#include "widget/model/WidgetFolder.h"

namespace {

// A device root with the widget folder, the skin pictures and a list of
// `extra` generated records besides the sample list; the registry key of
// the installed widget.
class BenchRoot {
public:
    explicit BenchRoot(int extra) {
        const std::string folder = root_.MakeWidgetFolder();
        std::filesystem::copy(std::string(ML_SOURCE_DIR) + "/skin/default/image", folder + "/image",
                              std::filesystem::copy_options::recursive);
        std::ifstream sample(std::string(ML_SOURCE_DIR) + "/skin/sample/sys_festivals.txt", std::ios::binary);
        std::string list((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
        std::string more = "[LunarBirth]\n";
        for (int i = 0; i < extra; ++i) {
            char line[96];
            std::snprintf(line, sizeof(line), "19%02d%02d%02d|name%d|%%d岁生日\n", i % 100, 1 + i % 12, 1 + i % 28, i);
            more += line;
        }
        more += "[SolarRemind]\n";
        for (int i = 0; i < extra / 4; ++i) {
            char line[96];
            std::snprintf(line, sizeof(line), "20%02d%02d%02d|倒计|还有%%d天\n", 10 + i % 40, 1 + i % 12, 1 + i % 28);
            more += line;
        }
        list += os::Utf16ToAnsi(kv::text::FromUtf8(more));
        std::ofstream(folder + "/sys_festivals.txt", std::ios::binary) << list;
        widget::folder::SetOverride(u"\\Widgets\\Moonleaf\\");
        widget::DestroyWidgetFestivalStore();
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, handshake::kWidgetRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr);
        DWORD zero = 0;
        RegSetValueExW(key, handshake::kHiddenValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4);
        RegCloseKey(key);
    }
    ~BenchRoot() {
        widget::DestroyWidgetFestivalStore();
        widget::folder::SetOverride(u"");
    }

private:
    const mltest::TempDeviceRoot root_{"widgetbench"};
};

// A started widget on a headless screen, shown for 2010-02-14 12:00.
struct Screen {
    HeadlessBackend* backend;
    std::unique_ptr<KvMessageLoop> loop;
    KvWindow top;
    CalendarWidget* widget;

    Screen() {
        os::LocalStamp stamp;
        os::ParseLocalStamp("2010-02-14 12:00:00", &stamp);
        auto b = std::make_unique<HeadlessBackend>(stamp);
        backend = b.get();
        backend->SetCloseWhenIdle(false);
        loop = std::make_unique<KvMessageLoop>(std::move(b));
        top.SetPos(0, 0, 480, 720);
        top.OpenWindow();
        widget = new CalendarWidget;
        widget->SetPos(0, 40, 480, 240);
        widget->SetParentWnd(&top);
        top.AddChild(widget);
        widget->StartWidget(0, nullptr);
        loop->RunFor(1000);
    }
    ~Screen() {
        delete widget;
        top.CloseWindow();
    }
};

void BM_IdleTick(benchmark::State& state) {
    BenchRoot root(0);
    Screen screen;
    const UINT id = screen.widget->GetID();
    for (auto _ : state) screen.widget->OnTimer(id);
    if (screen.widget->browseTicks != 0) state.SkipWithError("browsing");
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

void BM_ComputeDay(benchmark::State& state) {
    BenchRoot root(static_cast<int>(state.range(0)));
    const widget::day::DayStyle style;
    widget::EnsureWidgetFestivalStore();
    FestivalStore* store = widget::WidgetFestivalStore();
    if (!store) state.SkipWithError("no festival store");
    int day = 0;
    for (auto _ : state) {
        widget::day::DayView v = widget::day::ComputeDay(store, 2010, 2, 1 + day, style);
        benchmark::DoNotOptimize(v);
        day = (day + 1) % 28;
    }
    state.counters["records"] = static_cast<double>(state.range(0) + state.range(0) / 4);
}
BENCHMARK(BM_ComputeDay)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FullRefresh(benchmark::State& state) {
    BenchRoot root(0);
    Screen screen;
    int day = 0;
    for (auto _ : state) {
        // Alternating lunar years reload the zodiac picture every time.
        screen.widget->ShowDate(SolarDate{day % 2 ? 2010 : 2011, 2, 1 + day % 28, 0}, true);
        day = (day + 1) % 56;
    }
}
BENCHMARK(BM_FullRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
