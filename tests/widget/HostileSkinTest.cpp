// A skin, a list or a file name from someone else: the programs never hang on
// a special file, never open a file other than the one named, and clamp a
// skin's numbers before drawing with them.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "tests/common/Subprocess.h"
#include "tests/widget/WidgetHarness.h"

using namespace widgettest;

namespace {

namespace fs = std::filesystem;

const std::string kHomedeck = std::string(ML_BINARY_DIR) + "/platform/shell/homedeck";
const std::string kMoonleaf = std::string(ML_BINARY_DIR) + "/tools/moonleaf/moonleaf";
const std::string kBrimwell = std::string(ML_BINARY_DIR) + "/editor/Brimwell";

// A device root laid out by homedeck's install step.
class InstalledRoot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Run({kHomedeck, "--install-only"}), 0) << err;
        folder = root.WidgetFolder();
    }
    // Runs a program with the root; its exit status, or -1 when it had to
    // be stopped after 10 s (or died).
    int Run(const std::vector<std::string>& args) {
        const std::string out = root.Path() + "/run.out";
        pid_t pid = mltest::Spawn(args, {"MOONLEAF_ROOT=" + root.Path()}, out);
        bool reaped = false;
        int status = mltest::WaitExit(pid, 10000, &reaped);
        if (!reaped) mltest::Stop(pid);
        stdoutText = mltest::ReadBytes(out);
        err = mltest::ReadBytes(out + ".err");
        return status;
    }
    void Fifo(const std::string& path) {
        fs::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
    }
    TempRoot root;
    std::string folder, stdoutText, err;
};

// Measured before: a FIFO under the profile's or a picture's name made
// homedeck hang before its first frame, and `moonleaf skin` hang.
TEST_F(InstalledRoot, NoProgramWaitsOnAFifo) {
    const std::string snap = root.Path() + "/frame.png";
    const std::vector<std::string> kHeadless = {kHomedeck, "--headless", "--at", "2010-02-14 12:00:00",
                                                "--run-for", "1", "--snapshot", snap};
    const struct {
        const char* name;
        const char* fifo;  // below the root
        std::vector<std::string> args;
        int status;
        const char* err;   // part of the log
        const char* out;   // part of the output
    } kCases[] = {
        {"profile", "/Widgets/Moonleaf/widgetcalendar.ini", kHeadless, 0, "not a regular file (a FIFO)", ""},
        {"background", "/Widgets/Moonleaf/image/background.png", kHeadless, 0, "not a regular file (a FIFO)", ""},
        {"zodiac", "/Widgets/Moonleaf/image/3.png", kHeadless, 0, "not a regular file (a FIFO)", ""},  // 虎 of 2010
        {"icon", "/Widgets/Moonleaf/image/sign1.png", kHeadless, 0, "not a regular file (a FIFO)", ""},
        {"list", "/Widgets/Moonleaf/sys_festivals.txt", kHeadless, 0, "not a regular file (a FIFO)", ""},
        {"script", "/touches", {kHomedeck, "--headless", "--script", root.Path() + "/touches"}, 2,
         "not a regular file (a FIFO)", ""},
        {"skin", "/Widgets/Moonleaf/widgetcalendar.ini", {kMoonleaf, "skin", folder}, 0, "not a regular file",
         "Widget.Width=4\n"},
        {"list file", "/list.txt", {kMoonleaf, "list", root.Path() + "/list.txt"}, 1, "not a regular file",
         "error\t"},
        {"registry", "/registry.db", {kMoonleaf, "reg", "query", "HKEY_LOCAL_MACHINE\\Software\\X"}, 1,
         "not a regular file", ""},
        {"answers", "/answers", {kBrimwell, "--headless", "--answers", root.Path() + "/answers"}, 2,
         "not a regular file (a FIFO)", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string fifo = root.Path() + c.fifo;
        const std::string saved = fifo + ".saved";
        std::error_code ec;
        fs::rename(fifo, saved, ec);
        Fifo(fifo);
        fs::remove(snap, ec);
        EXPECT_EQ(Run(c.args), c.status) << err;
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
        EXPECT_NE(stdoutText.find(c.out), std::string::npos) << stdoutText;
        if (c.args == kHeadless) {
            EXPECT_TRUE(fs::exists(snap)) << "no first frame";
        }
        struct stat st;
        EXPECT_EQ(stat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
        fs::remove(fifo);
        fs::rename(saved, fifo, ec);
    }
}

// Measured before: `moonleaf list` said "not found" for an existing file with
// such a name, and --save wrote a file of another name and exited 0.
TEST_F(InstalledRoot, FileNamesThatAreNotUtf8AreRefused) {
    const std::string list = folder + "/sys_festivals.txt";
    const std::string odd = root.Path() + "/list\xff.txt";
    fs::copy_file(list, odd);
    fs::create_directories(root.Path() + "/skin\xfe");
    const struct {
        const char* name;
        std::vector<std::string> args;
    } kCases[] = {
        {"list", {kMoonleaf, "list", odd}},
        {"save", {kMoonleaf, "list", list, "--save", root.Path() + "/out\xfe.txt"}},
        {"skin", {kMoonleaf, "skin", root.Path() + "/skin\xfe"}},
    };
    // The root's files besides the run's own output.
    auto names = [&] {
        std::set<std::string> s;
        for (const auto& e : fs::directory_iterator(root.Path()))
            if (e.path().filename().string().rfind("run.out", 0) != 0) s.insert(e.path().filename().string());
        return s;
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> before = names();
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_NE(err.find("is not valid UTF-8"), std::string::npos) << err;
        EXPECT_EQ(names(), before) << "a file was written";
        EXPECT_TRUE(fs::is_empty(root.Path() + "/skin\xfe"));
    }
}

// Counts what Pango and Cairo log while the test runs.
class GlibLogCount {
public:
    GlibLogCount() {
        for (const char* domain : {"Pango", "GLib", "GLib-GObject"})
            ids_.push_back({domain, g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL),
                                                      &Count, this)});
    }
    ~GlibLogCount() {
        for (const auto& [domain, id] : ids_) g_log_remove_handler(domain, id);
    }
    int count = 0;
    std::string last;

private:
    static void Count(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
        auto* me = static_cast<GlibLogCount*>(self);
        ++me->count;
        me->last = message ? message : "";
    }
    std::vector<std::pair<const char*, guint>> ids_;
};

// Measured before: FontSize 2147483647 made Pango print a critical
// assertion (the size overflowed into a negative one).
TEST(HostileSkinNumbers, AreClampedBeforeDrawing) {
    HarnessOptions o;
    o.ini = "[Day]\r\n  FontSize=2147483647\r\n  X=-2147483648\r\n  W=2147483647\r\n  Color1=-1\r\n"
            "[YearMonth]\r\n  FontSize=-5\r\n  H=-7\r\n  Weight=99999\r\n"
            "[ZodiacImage]\r\n  X=2147483647\r\n  W=2147483647\r\n  H=-2147483648\r\n"
            "[ClockHour]\r\n  Show=1\r\n  FontSize=99999\r\n  W=100\r\n  H=100\r\n"
            "[Widget]\r\n  Width=2147483647\r\n  Height=-1\r\n";
    GlibLogCount logs;
    WidgetHarness h(o);
    h.Tick();
    h.Snapshot("hostile_numbers");
    EXPECT_EQ(logs.count, 0) << logs.last;

    const WidgetLayout& l = *h.widget->Layout();
    EXPECT_EQ(l.day.FontSize(), widget::skin::kMaxFontSize);
    EXPECT_EQ(l.day.X(), -widget::skin::kMaxPlace);
    EXPECT_EQ(l.day.W(), widget::skin::kMaxPlace);
    EXPECT_EQ(l.day.Color(), 0x00FFFFFF);
    EXPECT_EQ(l.yearMonth.FontSize(), 0);
    EXPECT_EQ(l.yearMonth.H(), 0);
    EXPECT_EQ(l.yearMonth.Weight(), widget::skin::kMaxWeight);
    EXPECT_EQ(l.zodiac.X(), widget::skin::kMaxPlace);
    EXPECT_EQ(l.zodiac.H(), 0);
    int w = 0, hgt = 0;
    h.widget->GetGridSize(&w, &hgt);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(hgt, 4);
    // The file keeps what the skin says; only its use is clamped.
    EXPECT_EQ(l.day.fontSize.IntValue(), INT32_MAX);
}

}  // namespace
