// A started CalendarWidget on a headless home screen: virtual clock, the
// default skin's pictures and a fixture list in a private widget folder, the
// shell's registry key, and helpers for touches and snapshots.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "handshake/WidgetHandshake.h"
#include "platform/os/Registry.h"
#include "platform/shell/ShellWidget.h"
#include "tests/platform/KvTestUtil.h"
#include "tests/widget/WidgetFixture.h"
#include "widget/CalendarWidget.h"
#include "widget/model/WidgetFestivalStore.h"
#include "widget/model/WidgetFolder.h"

namespace widgettest {

struct HarnessOptions {
    const char* start = "2010-02-14 12:00:00";  // local time of the virtual clock
    std::string list = kFixtureList;            // empty: no list file
    std::string ini;                            // widgetcalendar.ini text; empty: none (defaults)
    bool pictures = true;                       // copy the default skin's pictures
    bool start_widget = true;
    // Runs on the widget folder before the widget is built (extra files).
    std::function<void(const std::string& folder)> prepare;
};

class WidgetHarness {
public:
    explicit WidgetHarness(const HarnessOptions& o = HarnessOptions{}) {
        const std::string folder = root.WidgetFolder();
        if (o.pictures) {
            std::filesystem::copy(std::string(ML_SOURCE_DIR) + "/skin/default/image", folder + "/image",
                                  std::filesystem::copy_options::recursive);
        }
        if (!o.ini.empty()) WriteBytes(folder + "/widgetcalendar.ini", ProfileBytes(o.ini));
        widget::folder::SetOverride(u"\\Widgets\\Moonleaf\\");
        if (o.list.empty()) RemoveList(root);
        else InstallList(root, o.list);
        InstallRegistryKey();
        if (o.prepare) o.prepare(folder);

        fx = std::make_unique<HeadlessFixture>(o.start);
        widget = new CalendarWidget;
        int w = 0, h = 0;
        widget->GetGridSize(&w, &h);
        widget->SetPos(0, 0, w * kGridCellPixels, h * kGridCellPixels);
        widget->SetParentWnd(&fx->top);
        fx->top.AddChild(widget);
        if (o.start_widget) started = widget->StartWidget(0, nullptr);
    }
    ~WidgetHarness() {
        delete widget;
        fx.reset();
        widget::DestroyWidgetFestivalStore();
        widget::folder::SetOverride(u"");
    }

    // The shell's record of the installed, shown widget.
    static void InstallRegistryKey() {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, handshake::kWidgetRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        DWORD zero = 0;
        RegSetValueExW(key, handshake::kHiddenValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4);
        RegCloseKey(key);
    }

    KvMessageLoop& Loop() { return *fx->loop; }
    void Tick(int seconds = 1) { fx->loop->RunFor(1000u * seconds); }
    void RunMs(uint32_t ms) { fx->loop->RunFor(ms); }

    std::string Text(widget::day::TextLine line) const {
        TextElement* e = widget->Line(line);
        return e ? U8(e->GetText()) : "<none>";
    }

    // Touch gestures in screen pixels (the widget sits at the screen's top-left).
    void Tap(int x, int y) {
        fx->loop->TouchDown(x, y);
        fx->loop->RunFor(50);
        fx->loop->TouchUp(x, y);
        fx->loop->RunFor(50);
    }
    // A drag from (x, y0) to (x, y1) in moves of `stepPx`, `msPerMove` apart,
    // released at the end; the animation is not waited for.
    void Drag(int x, int y0, int y1, int stepPx = 5, uint32_t msPerMove = 10) {
        fx->loop->TouchDown(x, y0);
        fx->loop->RunFor(msPerMove);
        const int dir = y1 >= y0 ? 1 : -1;
        for (int y = y0 + dir * stepPx; dir * (y1 - y) > 0; y += dir * stepPx) {
            fx->loop->TouchMove(x, y);
            fx->loop->RunFor(msPerMove);
        }
        fx->loop->TouchMove(x, y1);
        fx->loop->RunFor(msPerMove);
        fx->loop->TouchUp(x, y1);
        fx->loop->Pump();
    }

    // Writes the screen's widget area to `name` under the build folder.
    std::string Snapshot(const std::string& name) {
        std::filesystem::create_directories(std::string(ML_BINARY_DIR) + "/snapshots");
        const std::string path = std::string(ML_BINARY_DIR) + "/snapshots/" + name + ".png";
        fx->loop->PaintAll();
        fx->loop->SaveSnapshot(path);
        return path;
    }

    TempRoot root;
    std::unique_ptr<HeadlessFixture> fx;
    CalendarWidget* widget = nullptr;
    int started = 0;
};

}  // namespace widgettest
