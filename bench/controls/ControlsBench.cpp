// Frame times of the controls on the headless screen (480 x 720):
//   BM_EditorScreen     a full editor-like screen (two bars, a list of 60 px
//                       rows with pictures and three texts, a toolbar),
//                       repainted whole, after the first frame
//   BM_ControlsScreen   the gallery's control screen repainted whole
//   BM_ScrollList10k    a 10,000-row list scrolled by 7 px per frame, the
//                       list repainted each frame; reports rows asked per frame
//   BM_GalleryFirstFrame  start of the gallery program to its first frame
//                       (a whole headless run that ends after the first
//                       frame; an upper bound)
// Goals: 10 ms per frame, 300 ms to the first frame.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>

#include "platform/backend/HeadlessBackend.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/controls/gallery/GalleryWindow.h"
#include "platform/os/Clock.h"

extern char** environ;

namespace {

struct Screen {
    std::unique_ptr<KvMessageLoop> loop;
    std::unique_ptr<kv::gallery::GalleryWindow> window;
    explicit Screen(int rows, int screen) {
        os::LocalStamp stamp;
        os::ParseLocalStamp("2026-12-13 12:00:00", &stamp);
        auto backend = std::make_unique<HeadlessBackend>(stamp);
        backend->SetCloseWhenIdle(false);
        loop = std::make_unique<KvMessageLoop>(std::move(backend));
        window = std::make_unique<kv::gallery::GalleryWindow>(rows);
        window->Create(KvGetWorkArea(), nullptr, 0, 0, 0);
        window->ShowScreen(screen);
        window->Show(true, true);
        loop->PaintAll();  // the first frame (fonts, pictures) is not measured
    }
    ~Screen() {
        window.reset();
        loop.reset();
    }
};

void BM_EditorScreen(benchmark::State& state) {
    Screen s(200, 1);
    for (auto _ : state) s.loop->PaintAll();
}
BENCHMARK(BM_EditorScreen)->Unit(benchmark::kMillisecond);

void BM_ControlsScreen(benchmark::State& state) {
    Screen s(24, 0);
    for (auto _ : state) s.loop->PaintAll();
}
BENCHMARK(BM_ControlsScreen)->Unit(benchmark::kMillisecond);

// Counts the rows the list asks for.
class CountingRows : public kv::gallery::GalleryCollection {
public:
    using GalleryCollection::GalleryCollection;
    CKvStringW GetItemTitle(int index) override {
        ++asked;
        return GalleryCollection::GetItemTitle(index);
    }
    long asked = 0;
};

void BM_ScrollList10k(benchmark::State& state) {
    Screen s(0, 1);
    CountingRows rows(10000);
    s.window->List().SetCustomItemCollection(&rows);
    s.loop->PaintAll();
    int y = 0;
    long frames = 0;
    rows.asked = 0;
    for (auto _ : state) {
        y = (y + 7) % (10000 * 60 - 600);
        s.window->List().ScrollTo(0, y, false);
        s.loop->PaintNow();
        ++frames;
    }
    state.counters["rows_per_frame"] = frames ? static_cast<double>(rows.asked) / frames : 0;
    s.window->List().SetCustomItemCollection(nullptr);
}
BENCHMARK(BM_ScrollList10k)->Unit(benchmark::kMillisecond);

void BM_GalleryFirstFrame(benchmark::State& state) {
    char prog[] = KVGALLERY_PATH;
    char headless[] = "--headless", runFor[] = "--run-for", zero[] = "0";
    char* argv[] = {prog, headless, runFor, zero, nullptr};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid;
        if (posix_spawn(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start kvgallery");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kvgallery failed");
            return;
        }
    }
}
BENCHMARK(BM_GalleryFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
