// The home shell: the identifier pool in-process, and homedeck run as a
// program with the probe and demo plug-ins (loading, starting, timers,
// touches, ending, failures, snapshot).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/Registry.h"
#include "platform/shell/HomeScreen.h"
#include "platform/shell/Install.h"
#include "platform/shell/ShellWidget.h"
#include "platform/shell/UiWidget.h"
#include "tests/common/TempDeviceRoot.h"
#include "tests/platform/KvTestUtil.h"

namespace {

const std::string kHomedeck = ML_BINARY_DIR "/platform/shell/homedeck";
const std::string kDemo = ML_BINARY_DIR "/platform/shell/demo/libWidgetDemo.so";
const std::string kProbe = ML_BINARY_DIR "/tests/platform/plugins/libWidgetProbe.so";
const std::string kNoExport = ML_BINARY_DIR "/tests/platform/plugins/libNoExport.so";

// Checks the shell's identifier pool. The SW_ calls take no handle, so the pool is shared state,
// and the test leaves it as it found it. Trace: a and b are nonzero and distinct, and releasing a
// then asking again gives a back. A pool of size 2 with a and b both held has nothing left, so the
// next call gives 0.
TEST(ShellIds, PoolHandsOutUniqueIdsAndZeroWhenExhausted) {
    UINT a = SW_GetFreeID(), b = SW_GetFreeID();
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    SW_ReleaseID(a);
    EXPECT_EQ(SW_GetFreeID(), a);  // released ids are reused
    // At this point both a and b are held again, because the call above took a back; shrinking to
    // 2 therefore leaves no free id.
    SW_SetIDPoolSize(2);
    EXPECT_EQ(SW_GetFreeID(), 0u);
    // Releasing 0 or an id the pool never handed out must leave the pool unchanged, which the next
    // step shows when b comes back as the only free id.
    SW_ReleaseID(0);       // ignored
    SW_ReleaseID(123456);  // ignored
    SW_ReleaseID(b);
    EXPECT_EQ(SW_GetFreeID(), b);
    // The default size comes back before the last releases, so later tests get the normal pool
    // with no ids in use.
    SW_SetIDPoolSize(kShellIdPoolSize);
    SW_ReleaseID(a);
    SW_ReleaseID(b);
    EXPECT_EQ(SW_UsedIDCount(), 0);
}

// A widget that records touches and, like the calendar widget's day number,
// can hold the home screen still while it is dragged.
class DragWidget : public UiWidget {
public:
    // When set, a press asks the home screen to stop scrolling, so a sideways drag stays with the
    // widget instead of turning the page.
    bool holdScreen = false;
    std::vector<std::string> log;
    // Each handler appends its event's name, so the test can check which event came first and
    // which came last; the coordinates are not used.
    int OnLButtonDown(UINT, int x, int y) override {
        log.push_back("down");
        if (holdScreen) EnableScrollableParent(false);
        return 0;
    }
    int OnMouseMove(UINT, int x, int y) override {
        log.push_back("move");
        return 0;
    }
    int OnLButtonUp(UINT, int x, int y) override {
        log.push_back("up");
        // The hold is released on every up whether or not it was taken, so the home screen can
        // scroll again after any drag.
        EnableScrollableParent(true);
        return 0;
    }
    // Recorded when the home screen takes over a gesture that began on the widget.
    void OnTouchCancel() override { log.push_back("cancel"); }
};

// dx and dy are the whole drag, page is the page expected afterwards, and lastEvent is what the
// widget saw last. A 200 px swipe left turns to page 1. A 60 px swipe springs back to page 0, yet
// the widget still ends with cancel, because the screen took the gesture.
TEST(HomeScreenSwipe, HorizontalSwipeTurnsThePageUnlessTheWidgetHoldsIt) {
    const struct {
        const char* name;
        bool holdScreen;
        int dx, dy;
        int page;
        const char* lastEvent;
    } kCases[] = {
        {"swipe left over the widget", false, -200, 10, 1, "cancel"},
        {"short swipe springs back", false, -60, 0, 0, "cancel"},
        {"vertical drag stays with the widget", false, 0, 150, 0, "up"},
        {"widget holds the screen", true, -200, 10, 0, "up"},
    };
    // Each case gets a fresh fixture and home screen, so page, scroll offset and timers never
    // carry over between cases.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        HeadlessFixture f;
        f.top.CloseWindow();
        HomeScreen home(480, 720);
        home.OpenWindow();
        DragWidget w;
        w.holdScreen = c.holdScreen;
        // The widget spans y 40..280 at full width, so the touch at (300,150) lands on it.
        w.SetPos(0, 40, 480, 240);
        home.Content()->AddChild(&w);
        f.loop->TouchDown(300, 150);
        // Ten moves 16 ms apart, step i covering i/10 of the drag: for dx -200, x runs 280, 260,
        // and so on down to 100.
        for (int i = 1; i <= 10; ++i) {
            f.loop->RunFor(16);
            f.loop->TouchMove(300 + c.dx * i / 10, 150 + c.dy * i / 10);
        }
        f.loop->TouchUp(300 + c.dx, 150 + c.dy);
        // One second of loop time lets the slide or spring-back animation finish before positions
        // are read.
        f.loop->RunFor(1000);  // the slide animation ends
        EXPECT_EQ(home.CurrentPage(), c.page);
        // Pages are 480 px wide, the home screen's width, so page 1 puts the content at x -480.
        EXPECT_EQ(home.Content()->GetPosX(), -480 * c.page);
        EXPECT_EQ(w.log.front(), "down");
        EXPECT_EQ(w.log.back(), c.lastEvent);
        EXPECT_EQ(f.loop->TimerCount(), 0u);  // no animation timer left behind
        // w is declared after home and so is destroyed first; taking it out of the content keeps
        // home from holding a pointer to a destroyed child.
        home.Content()->RemoveChild(&w);
    }
}

// status stays -1 unless the program exited normally.
struct RunResult {
    int status = -1;
    std::string out, err;
};

class HomedeckTest : public ::testing::Test {
protected:
    // Runs homedeck through the shell. The display variables are unset, so the run finds no
    // display unless env sets one. The device root and the probe's log point into the temp folder,
    // and stdout and stderr go to files that are read back afterwards.
    RunResult Homedeck(const std::string& args, const std::string& env = "") {
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER MOONLEAF_ROOT='" + root_ +
                          "' PROBE_LOG='" + log_ + "' " + env + " '" + kHomedeck + "' " + args + " >'" + dir_ +
                          "/out' 2>'" + dir_ + "/err'";
        RunResult r;
        int s = std::system(cmd.c_str());
        // The exit code is read only on a normal exit; a run ended by a signal reports -1.
        r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        r.out = mltest::ReadBytes(dir_ + "/out");
        r.err = mltest::ReadBytes(dir_ + "/err");
        return r;
    }
    // The probe plug-in writes one line per event it receives; if the file is missing, the list
    // comes back empty.
    std::vector<std::string> ProbeLog() {
        std::vector<std::string> lines;
        std::ifstream in(log_);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    void WriteFile(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }

    // The device root is a folder homedeck makes; tests that look into it
    // themselves point MOONLEAF_ROOT at it, and it comes back afterwards.
    const mltest::TempFolder tmp_{"ml-home"};
    const mltest::ScopedEnv savedRoot_{"MOONLEAF_ROOT"};
    // Members are set up in declaration order, so tmp_ exists before dir_ reads its path, and
    // root_ and log_ are built from dir_, which is declared before them.
    const std::string dir_ = tmp_.Path(), root_ = dir_ + "/root", log_ = dir_ + "/probe.log";
};

// Script lines are time in ms, an action and screen coordinates, while the probe logs widget-local
// ones: 100,100 on screen becomes 100,60. The double tap at 1200 ms logs down, up, dbl, up. The
// hold at 2000 ms logs down and hold, and its up comes only after the 00:00:01 tick.
TEST_F(HomedeckTest, LoadsStartsDrivesAndDeletesThePlugin) {
    WriteFile("script", "# touches on the widget (top-left at 0,40)\n"
                        "500 down 100 100\n"
                        "550 up 100 100\n"
                        "1200 dbltap 200 140\n"
                        "2000 hold 300 200\n");
    // The run starts two seconds before midnight, so its 3.5 s see ticks at 23:59:59, 00:00:00 and
    // 00:00:01 before end and destroy.
    RunResult r = Homedeck("--headless --at \"2010-02-14 23:59:58\" --run-for 3.5 --plugin '" + kProbe + "' --script '" +
                     dir_ + "/script'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{
                              "create",
                              "grid",
                              "start parent=yes rect=0,40,480,240",
                              "down 100,60",
                              "up 100,60",
                              "timer own 23:59:59",
                              "down 200,100",
                              "up 200,100",
                              "dbl 200,100",
                              "up 200,100",
                              "timer own 00:00:00",
                              "down 300,160",
                              "hold",
                              "timer own 00:00:01",
                              "up 300,160",
                              "end",
                              "destroy",
                          }));
}

TEST_F(HomedeckTest, FirstRunInstallsTheRegistryKeyWithoutTouchingTheRequest) {
    RunResult r = Homedeck("--headless --run-for 0 --plugin '" + kProbe + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    setenv("MOONLEAF_ROOT", root_.c_str(), 1);
    std::vector<os::RegValueEntry> values;
    ASSERT_EQ(os::RegListValues("SOFTWARE\\Corvane\\Homedeck\\Main\\WidgetMoonleaf", &values), ERROR_SUCCESS);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "IsHide");
    EXPECT_EQ(values[0].type, REG_DWORD);
    // A REG_DWORD of 0 is stored as four zero bytes.
    EXPECT_EQ(values[0].data, (std::vector<uint8_t>{0, 0, 0, 0}));
    struct stat st;
    EXPECT_EQ(stat((root_ + "/Widgets/Moonleaf/image/background.png").c_str(), &st), 0);
    EXPECT_EQ(stat((root_ + "/Widgets/Moonleaf/sys_festivals.txt").c_str(), &st), 0);
    EXPECT_EQ(stat((root_ + "/Widgets/Moonleaf/widgetcalendar.ini").c_str(), &st), 0);
    // The user's own profile is never replaced.
    std::ofstream(root_ + "/Widgets/Moonleaf/widgetcalendar.ini", std::ios::trunc) << "own";

    // Values already there stay as they are.
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Homedeck\\Main\\WidgetMoonleaf", 0, KEY_READ, &k),
              ERROR_SUCCESS);
    // The values are changed by hand, and the install is then run again; it must keep both
    // IsHide=1 and the added FestRefreshReq.
    DWORD one = 1, marker = 0x4D4C5246;
    RegSetValueExW(k, u"IsHide", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
    RegSetValueExW(k, u"FestRefreshReq", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&marker), 4);
    RegCloseKey(k);
    r = Homedeck("--install-only");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(os::RegListValues("SOFTWARE\\Corvane\\Homedeck\\Main\\WidgetMoonleaf", &values), ERROR_SUCCESS);
    ASSERT_EQ(values.size(), 2u);
    // The list gives FestRefreshReq first; its bytes are the marker in little-endian order, lowest
    // byte first.
    EXPECT_EQ(values[0].data, (std::vector<uint8_t>{0x46, 0x52, 0x4c, 0x4d}));  // FestRefreshReq
    EXPECT_EQ(values[1].data, (std::vector<uint8_t>{1, 0, 0, 0}));              // IsHide
    EXPECT_EQ(mltest::ReadBytes(root_ + "/Widgets/Moonleaf/widgetcalendar.ini"), "own");
}

// Each grid cell is 120 px. 2x1 gives 240x120; in 5x3 the 5 counts as 4, giving 480x360; in 0x-1
// both count as 4, giving 480x480.
TEST_F(HomedeckTest, GridSizeOutsideOneToFourCountsAsFour) {
    const struct {
        const char* grid;
        const char* start;
    } kCases[] = {
        {"grid=4x2", "start parent=yes rect=0,40,480,240"},
        {"grid=2x1", "start parent=yes rect=0,40,240,120"},
        {"grid=5x3", "start parent=yes rect=0,40,480,360"},
        {"grid=0x-1", "start parent=yes rect=0,40,480,480"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.grid);
        // The log is cleared so that log[2], the start line after create and grid, comes from this
        // case's run only.
        std::remove(log_.c_str());
        RunResult r = Homedeck("--headless --run-for 0 --plugin '" + kProbe + "'", std::string("PROBE_MODE=") + c.grid);
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> log = ProbeLog();
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log[2], c.start);
    }
}

// Exit codes in the table: 2 for bad arguments, 3 when the plug-in cannot be loaded or creates
// nothing, and 4 when StartWidget returns 0.
TEST_F(HomedeckTest, BrokenOrMissingPluginsGiveAMessageAndNonZeroExit) {
    WriteFile("not-a-library.so", "just text");
    const struct {
        const char* name;
        std::string args;
        std::string env;
        int status;
        const char* message;
    } kCases[] = {
        {"installed plug-in missing", "--headless --run-for 1", "MOONLEAF_WIDGET_LIBRARY=/nonexistent.so", 3,
         "widget plug-in not found"},
        {"no such file", "--headless --plugin /nonexistent/lib.so", "", 3, "widget plug-in not found"},
        {"not a library", "--headless --plugin '" + dir_ + "/not-a-library.so'", "", 3, "cannot load the widget plug-in"},
        {"no export", "--headless --plugin '" + kNoExport + "'", "", 3, "has no CreateWidgetInstance export"},
        {"creates nothing", "--headless --plugin '" + kProbe + "'", "PROBE_MODE=null", 3, "created no widget"},
        {"does not start", "--headless --run-for 5 --plugin '" + kProbe + "'", "PROBE_MODE=nostart", 4,
         "StartWidget returned 0"},
        {"unknown option", "--fly", "", 2, "unknown option"},
        {"bad time", "--at 2010-02-30", "", 2, "bad time"},
        {"bad run time", "--run-for soon", "", 2, "bad --run-for"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RunResult r = Homedeck(c.args, c.env);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // A widget that failed to start got no timer ticks and was still deleted.
    std::vector<std::string> log = ProbeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "destroy");
    for (const std::string& l : log) EXPECT_EQ(l.find("timer"), std::string::npos);
}

// The end line shows whole seconds: 61.5 s from midnight ends at 00:01:01. 4294968 s is just over
// 2^32 ms (4294967.296 s), or 49 days 17:02:48, so the deadline must not wrap at a 32-bit count.
TEST_F(HomedeckTest, RunForEndsAtItsDeadlineInVirtualTime) {
    const struct {
        const char* runFor;
        const char* end;
    } kCases[] = {
        {"0", "end 2010-02-14 00:00:00"},
        {"61.5", "end 2010-02-14 00:01:01"},
        // Longer than a timer's 32-bit period of milliseconds (49.7 days).
        {"4294968", "end 2010-04-04 17:02:48"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.runFor);
        std::remove(log_.c_str());
        RunResult r = Homedeck(std::string("--headless --at \"2010-02-14 00:00:00\" --run-for ") + c.runFor +
                                   " --plugin '" + kProbe + "'",
                               "PROBE_MODE=quiet");
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> log = ProbeLog();
        ASSERT_GE(log.size(), 2u);
        // The last line is destroy, so the end line is the one before it.
        EXPECT_EQ(log[log.size() - 2], c.end);
    }
}

TEST_F(HomedeckTest, BadScriptIsRefusedWithItsLine) {
    WriteFile("script", "100 down 1 2\n200 wiggle 3 4\n");
    RunResult r = Homedeck("--headless --plugin '" + kProbe + "' --script '" + dir_ + "/script'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2: unknown action \"wiggle\""), std::string::npos) << r.err;
    // A folder named as the script is not an empty script.
    r = Homedeck("--headless --run-for 1 --plugin '" + kProbe + "' --script '" + dir_ + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot read the script"), std::string::npos) << r.err;
}

TEST_F(HomedeckTest, NoDisplayFallsBackToHeadless) {
    const struct {
        const char* env;
        const char* message;
    } kCases[] = {
        {"", "no display (DISPLAY is not set)"},
        // A display no server answers at: SDL would otherwise run an
        // invisible offscreen window without a word.
        {"DISPLAY=:987 XDG_RUNTIME_DIR=/nonexistent", "no display server answered at DISPLAY=:987"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.env);
        // Homedeck() has already unset DISPLAY, so the first case has no display at all. Both runs
        // must still exit 0 and print the tree dump naming the probe's widget.
        RunResult r = Homedeck("--run-for 1 --dump --plugin '" + kProbe + "'", c.env);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("ProbeWidget"), std::string::npos) << r.out;
    }
}

// The demo through homedeck: its menu answered by a script, the tree dump,
// and a snapshot compared with the reference picture.
TEST_F(HomedeckTest, DemoMenuDumpAndSnapshot) {
    // Tap the moon (widget 24..120, 24..120 -> screen y + 40), then the
    // menu's first row: card of title 60 + 3 rows of 56 + button 64 = 292 px,
    // centred on 720 px -> top 214, first row 274..330.
    WriteFile("script", "1500 down 72 112\n1550 up 72 112\n2000 down 240 302\n2050 up 240 302\n");
    // Starting two seconds before midnight, the 3 s run ends at 00:00:01, so the dump shows the
    // time after midnight and the next day's date.
    std::string snap = dir_ + "/demo.png";
    RunResult r = Homedeck("--headless --at \"2010-02-14 23:59:58\" --run-for 3 --dump --snapshot '" + snap +
                     "' --plugin '" + kDemo + "' --script '" + dir_ + "/script'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("DemoWidget\tid=16384\trect=0,40,480,240\tvisible=1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("text=00:00:01"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("text=2010年2月15日 星期一"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("text=菜单返回 16"), std::string::npos) << r.out;

    // The sizes are compared only after both surfaces load without error; a failed PNG load gives
    // a surface with an error status.
    cairo_surface_t* got = cairo_image_surface_create_from_png(snap.c_str());
    cairo_surface_t* want = cairo_image_surface_create_from_png(ML_SOURCE_DIR "/tests/platform/data/demo_snapshot.png");
    ASSERT_EQ(cairo_surface_status(got), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(want), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(got), cairo_image_surface_get_width(want));
    ASSERT_EQ(cairo_image_surface_get_height(got), cairo_image_surface_get_height(want));
    const int w = cairo_image_surface_get_width(got), h = cairo_image_surface_get_height(got);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
        // Rows are addressed through each surface's stride, since a row can hold more bytes than
        // width times four.
        const uint8_t* a = cairo_image_surface_get_data(got) + y * cairo_image_surface_get_stride(got);
        const uint8_t* b = cairo_image_surface_get_data(want) + y * cairo_image_surface_get_stride(want);
        // Each pixel is four bytes. Only the first three are compared, and a pixel counts as
        // differing when any of them is off by more than 24.
        for (int x = 0; x < w * 4; x += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[x + c] - b[x + c]));
            differing += d > 24;
        }
    }
    // Small tolerance for antialiasing differences between font builds.
    EXPECT_LT(differing, w * h / 200) << "snapshot differs in " << differing << " pixels; see " << snap;
    cairo_surface_destroy(got);
    cairo_surface_destroy(want);
}

TEST_F(HomedeckTest, MenuOpenAtTheEndOfTheRunIsInTheDump) {
    // The run ends while the demo menu is still open: the dump taken at the
    // deadline shows it above the home screen.
    WriteFile("script", "1500 down 72 112\n1550 up 72 112\n");
    // The tap at 1.5 s opens the menu, and nothing closes it before the 2 s deadline.
    RunResult r = Homedeck("--headless --at \"2010-02-14 10:00:00\" --run-for 2 --dump --plugin '" + kDemo +
                           "' --script '" + dir_ + "/script'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("KvPopupMenuWindow"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("第一项：农历正月初一"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// The install step copies into the device root through os::ReplaceFile:
// a link planted at a fixed temporary name is never written through, and a
// destination whose link leads out of the root is refused by name, its file
// untouched.
TEST(InstallStep, PlantedLinksNeverCarryTheCopyOutOfTheRoot) {
    const mltest::TempDeviceRoot device("ml-install", "root");
    const std::string dir = device.Path(), root = device.Root(), outside = device.MakeFolder("outside"),
                      folder = device.WidgetFolder();
    std::filesystem::create_directories(folder + "/image");
    std::ofstream(dir + "/Brimwell.build") << "editor program";
    std::ofstream(dir + "/list.build") << "list";
    // Each target outside the root gets the text outside and mode 0600, so any write or chmod
    // through a link shows up later.
    const auto victim = [&](const std::string& name) {
        std::ofstream(outside + "/" + name) << "outside";
        chmod((outside + "/" + name).c_str(), 0600);
        return outside + "/" + name;
    };
    // A fixed temporary name of the editor's copy, planted as a link.
    ASSERT_EQ(symlink(victim("part").c_str(), (folder + "/Brimwell.part").c_str()), 0);
    // The list's destination itself, a link out of the root.
    ASSERT_EQ(symlink(victim("list").c_str(), (folder + "/sys_festivals.txt").c_str()), 0);
    unlink(victim("list").c_str());  // dangling: the copy "installs" a missing file

    InstallSources sources;
    sources.editorProgram = dir + "/Brimwell.build";
    sources.sampleList = dir + "/list.build";
    std::vector<std::string> log;
    // The list's copy fails, so the whole install reports false, while the editor's copy, which
    // comes first, still succeeds.
    EXPECT_FALSE(InstallWidgetFolder(sources, &log));
    EXPECT_EQ(log, (std::vector<std::string>{
                       "installed " + folder + "/Brimwell",
                       "failed to copy " + dir + "/list.build: " + folder +
                           "/sys_festivals.txt: symbolic link leading out of the device root",
                   }));
    struct stat st;
    ASSERT_EQ(stat((folder + "/Brimwell").c_str(), &st), 0);
    // The editor lands with mode 0755, while the planted link's target keeps 0600 and its text:
    // the copy was written to a new file, not through the link.
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    ASSERT_EQ(stat((outside + "/part").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    std::ifstream part(outside + "/part");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(part), {}), "outside");
    // The dangling link's target was never created by the refused copy.
    EXPECT_NE(access((outside + "/list").c_str(), F_OK), 0);
}

}  // namespace
