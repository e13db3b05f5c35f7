// Platform speed: full frames of the demo plug-in (480 x 240) and of the
// home screen with it (480 x 720), the same for a denser widget-like tree
// (pictures of the default skin and fourteen texts) and a screen of three of
// them, all through the headless backend; and a registry open-read-close
// round while another process keeps writing.
//
//   bench_platform --benchmark_repetitions=5   (medians are reported)
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/HeadlessBackend.h"
#include "platform/kv/ImagingHelper.h"
#include "platform/kv/KvDC.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/UiStatic.h"
#include "platform/os/Registry.h"
#include "platform/shell/HomeScreen.h"
#include "platform/shell/WidgetHost.h"
#include "tests/common/TempDeviceRoot.h"

namespace {

// The skin folder comes from the build's ML_SOURCE_DIR.
const std::string kSkin = ML_SOURCE_DIR "/skin/default/image/";

class Picture : public UiWin {
public:
    explicit Picture(const std::string& file) {
        // Each byte becomes one char16_t, so the path carries over unchanged only when it is
        // ASCII.
        std::u16string path(file.begin(), file.end());
        picture.LoadImageW(path.c_str(), true, true, true);
    }
    // Draws the picture into the given rectangle; the third rectangle is ignored.
    void PaintWin(HDC hdc, const RECT* rc, const RECT*) override { picture.Draw(hdc, rc, false, false); }
    ImagingHelper picture;
};

// A widget-like tree: background picture, zodiac picture, six icons with
// badges drawn as texts, and fourteen text lines of mixed sizes.
struct WidgetTree {
    UiWin root;
    // Owns the children that root only points to. Moving a unique_ptr into this vector leaves the
    // object in place, so the pointer AddChild took stays valid.
    std::vector<std::unique_ptr<UiWin>> parts;
    explicit WidgetTree(int y) {
        // The y offset lets three trees stack at 0, 240 and 480 on the 720-pixel-high screen.
        root.SetPos(0, y, 480, 240);
        auto add = [&](std::unique_ptr<UiWin> w, int x, int yy, int width, int height) {
            w->SetPos(x, yy, width, height);
            root.AddChild(w.get());
            parts.push_back(std::move(w));
        };
        add(std::make_unique<Picture>(kSkin + "background.png"), 0, 0, 480, 240);
        add(std::make_unique<Picture>(kSkin + "3.png"), 20, 20, 80, 80);
        // Icons sign1..sign6 sit at x = 20 + i * 56, from 20 to 300, along the row at y 184.
        for (int i = 0; i < 6; ++i) add(std::make_unique<Picture>(kSkin + "sign" + std::to_string(i + 1) + ".png"), 20 + i * 56, 184, 48, 48);
        // One row per text: the string, text size, position and box size, and DrawText format. The
        // long festival line uses DT_WORD_ELLIPSIS to fit its 350 px box.
        const struct {
            const char16_t* text;
            int size, x, yy, w, h;
            UINT fmt;
        } kTexts[] = {
            {u"2010年2月", 22, 120, 14, 160, 30, DT_LEFT | DT_VCENTER | DT_SINGLELINE},
            {u"14", 72, 120, 40, 120, 80, DT_CENTER | DT_VCENTER | DT_SINGLELINE},
            {u"星期日", 22, 250, 40, 100, 30, DT_LEFT | DT_VCENTER | DT_SINGLELINE},
            {u"Sunday", 18, 250, 70, 100, 26, DT_LEFT | DT_VCENTER | DT_SINGLELINE},
            {u"庚寅年 虎", 20, 350, 14, 120, 28, DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
            {u"正月初一", 22, 350, 44, 120, 30, DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
            {u"春节 情人节 一个很长的节日名字会被省略", 18, 120, 120, 350, 26, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS},
            {u"立春 4日 雨水 19日", 18, 120, 146, 350, 26, DT_LEFT | DT_VCENTER | DT_SINGLELINE},
            {u"戊寅月 戊戌日", 18, 300, 96, 170, 24, DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
            {u"23", 40, 380, 180, 40, 50, DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
            {u":", 40, 420, 180, 10, 50, DT_CENTER | DT_VCENTER | DT_SINGLELINE},
            {u"59", 40, 430, 180, 44, 50, DT_LEFT | DT_VCENTER | DT_SINGLELINE},
            {u"2", 24, 44, 184, 22, 24, DT_RIGHT},
            {u"3", 24, 100, 184, 22, 24, DT_RIGHT},
        };
        for (const auto& t : kTexts) {
            auto s = std::make_unique<UiStatic>();
            s->SetText(t.text);
            s->SetTextSize(t.size);
            s->SetTextColor(RGB(40, 40, 40));
            s->SetDrawTextFormat(t.fmt);
            add(std::move(s), t.x, t.yy, t.w, t.h);
        }
    }
};

struct Screen {
    std::unique_ptr<KvMessageLoop> loop;
    KvWindow top;
    // A fixed start clock and one 480 x 720 top window that the trees are added to.
    Screen() {
        os::LocalStamp start;
        os::ParseLocalStamp("2010-02-14 12:00:00", &start);
        loop = std::make_unique<KvMessageLoop>(std::make_unique<HeadlessBackend>(start));
        top.SetPos(0, 0, 480, 720);
        top.SetBgColor(RGB(30, 60, 90));
        top.OpenWindow();
    }
};

void BM_WidgetFrame480x240(benchmark::State& state) {
    Screen s;
    WidgetTree w(40);
    s.top.AddChild(&w.root);
    s.loop->PaintAll();  // the first frame (fonts, glyph caches)
    for (auto _ : state) {
        // The tree is invalidated before each paint, so every pass repaints it.
        w.root.Invalidate();
        s.loop->PaintNow();
    }
    // w is destroyed before s, so its tree is detached first and top is left with no pointer to
    // it.
    s.top.RemoveChild(&w.root);
}
BENCHMARK(BM_WidgetFrame480x240)->Unit(benchmark::kMillisecond);

void BM_FullScreen480x720(benchmark::State& state) {
    Screen s;
    WidgetTree a(0), b(240), c(480);
    for (WidgetTree* w : {&a, &b, &c}) s.top.AddChild(&w->root);
    s.loop->PaintAll();
    // Here each pass repaints the whole screen with all three trees, not just one tree.
    for (auto _ : state) s.loop->PaintAll();
    for (WidgetTree* w : {&a, &b, &c}) s.top.RemoveChild(&w->root);
}
BENCHMARK(BM_FullScreen480x720)->Unit(benchmark::kMillisecond);

// The demo plug-in itself, loaded as homedeck loads it, on the home screen.
struct DemoScreen {
    std::unique_ptr<KvMessageLoop> loop;
    std::unique_ptr<HomeScreen> home;
    WidgetHost host;
    bool ok = false;
    // Members are built in the order loop, home, host. The destructor ends host and drops home
    // itself, so both are gone before the loop is destroyed.
    DemoScreen() {
        os::LocalStamp start;
        os::ParseLocalStamp("2010-02-14 23:59:58", &start);
        loop = std::make_unique<KvMessageLoop>(std::make_unique<HeadlessBackend>(start));
        home = std::make_unique<HomeScreen>(480, 720);
        home->OpenWindow();
        home->StartClock();
        std::string error;
        // ok is false when either step fails, and Start is not tried after a failed Load.
        ok = host.Load(ML_DEMO_PLUGIN, &error) && host.Start(home.get(), &error);
        loop->RunFor(1500);  // a tick has set the texts
        loop->PaintAll();    // the first frame (fonts, glyph caches)
    }
    ~DemoScreen() {
        host.End();
        home.reset();
    }
};

void BM_DemoWidgetFrame480x240(benchmark::State& state) {
    DemoScreen s;
    // Returns the void result of SkipWithError, so no timed pass runs.
    if (!s.ok) return state.SkipWithError("the demo plug-in did not load");
    for (auto _ : state) {
        s.host.Widget()->Invalidate();
        s.loop->PaintNow();
    }
}
BENCHMARK(BM_DemoWidgetFrame480x240)->Unit(benchmark::kMillisecond);

void BM_DemoHomeScreen480x720(benchmark::State& state) {
    DemoScreen s;
    if (!s.ok) return state.SkipWithError("the demo plug-in did not load");
    for (auto _ : state) s.loop->PaintAll();
}
BENCHMARK(BM_DemoHomeScreen480x720)->Unit(benchmark::kMillisecond);

// One poll as the widget does it, while a child process rewrites the value
// as fast as it can.
void BM_RegistryOpenReadCloseWithWriter(benchmark::State& state) {
    const mltest::TempDeviceRoot root("ml-regbench");
    const char16_t* key = u"SOFTWARE\\Corvane\\Homedeck\\Main\\WidgetMoonleaf";
    HKEY k = nullptr;
    // The key and its value exist before the fork, so the reader can open the key from its first
    // pass.
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    DWORD zero = 0;
    RegSetValueExW(k, u"FestRefreshReq", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4);
    RegCloseKey(k);
    // The child never leaves its loop: it writes a rising count until the SIGKILL below, and then
    // waitpid reaps it.
    pid_t writer = fork();
    if (writer == 0) {
        for (DWORD i = 0;; ++i) {
            HKEY h = nullptr;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &h) == ERROR_SUCCESS) {
                RegSetValueExW(h, u"FestRefreshReq", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4);
                RegCloseKey(h);
            }
        }
    }
    int64_t failures = 0;
    for (auto _ : state) {
        HKEY h = nullptr;
        // size is reset to 4 on each pass, because the query writes the size back.
        DWORD value = 0, type = 0, size = sizeof value;
        // A failed open skips the query and the close and counts one failure. A failed query also
        // counts one failure, and the key is still closed.
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &h) != ERROR_SUCCESS) {
            ++failures;
            continue;
        }
        if (RegQueryValueExW(h, u"FestRefreshReq", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS)
            ++failures;
        RegCloseKey(h);
        benchmark::DoNotOptimize(value);
    }
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    // Reports the total number of failures over all passes, not a rate.
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_RegistryOpenReadCloseWithWriter)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
