// End to end through the real SDL2 window: homedeck with the demo plug-in on
// an Xvfb display, driven by xdotool and photographed with ImageMagick's
// import. Skipped only when no Xvfb server can be started.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const std::string kHomedeck = ML_BINARY_DIR "/platform/shell/homedeck";
const std::string kDemo = ML_BINARY_DIR "/platform/shell/demo/libWidgetDemo.so";

// Starts a child with stdout/stderr to `out` / `out`.err; `passFd` (if >= 0)
// becomes the child's fd 3.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& out,
            int passFd = -1) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.push_back(*e);
    for (const auto& e : env) envStore.push_back(e);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, (out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (passFd >= 0) posix_spawn_file_actions_adddup2(&fa, passFd, 3);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

// Waits up to `ms` for the child; returns its exit status or -1.
int WaitExit(pid_t pid, int ms) {
    for (int i = 0; i < ms / 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

std::string Shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

uint32_t Pixel(cairo_surface_t* s, int x, int y) {
    const uint8_t* d = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4;
    return *reinterpret_cast<const uint32_t*>(d) & 0xffffff;
}

class SdlHomedeck : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ml-e2e-XXXXXX";
        dir_ = mkdtemp(tmpl);
        // Xvfb picks a free display itself and reports its number on fd 3,
        // so parallel tests never race for one.
        int fds[2];
        if (pipe(fds) != 0) return;
        xvfb_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "640x800x24", "-nolisten", "tcp"}, {},
                      dir_ + "/xvfb", fds[1]);
        close(fds[1]);
        std::string number;
        if (xvfb_ > 0) {
            pollfd p{fds[0], POLLIN, 0};
            char c;
            while (poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            if (xvfb_ > 0) {
                kill(xvfb_, SIGTERM);
                waitpid(xvfb_, nullptr, 0);
            }
            xvfb_ = 0;
            return;
        }
        display_ = ":" + number;
    }
    void TearDown() override {
        if (homedeck_ > 0) {
            kill(homedeck_, SIGTERM);
            waitpid(homedeck_, nullptr, 0);
        }
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
        if (!std::getenv("ML_KEEP_E2E")) std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    std::string X(const std::string& args) { return Shell("DISPLAY=" + display_ + " " + args + " 2>/dev/null"); }
    cairo_surface_t* Photo(const std::string& window, const std::string& name) {
        std::string path = dir_ + "/" + name;
        X("import -window " + window + " png:'" + path + "'");
        return cairo_image_surface_create_from_png(path.c_str());
    }

    std::string dir_, display_;
    pid_t xvfb_ = 0, homedeck_ = 0;
};

TEST_F(SdlHomedeck, RealWindowShowsTheDemoAndAnswersClicks) {
    if (xvfb_ <= 0) GTEST_SKIP() << "Xvfb could not be started";
    homedeck_ = Spawn({kHomedeck, "--at", "2010-02-14 23:59:58", "--run-for", "5", "--dump", "--plugin", kDemo},
                      {"DISPLAY=" + display_, "MOONLEAF_ROOT=" + dir_ + "/root", "SDL_VIDEODRIVER=x11"},
                      dir_ + "/homedeck.out");
    ASSERT_GT(homedeck_, 0);
    std::string window = X("timeout 5 xdotool search --sync --onlyvisible --name '^homedeck$' | head -1");
    ASSERT_FALSE(window.empty()) << Read(dir_ + "/homedeck.out.err");
    EXPECT_EQ(X("xdotool getwindowgeometry --shell " + window + " | grep -E '^(WIDTH|HEIGHT)' | tr '\\n' ' '"),
              "WIDTH=480 HEIGHT=720");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    cairo_surface_t* home = Photo(window, "home.png");
    ASSERT_EQ(cairo_surface_status(home), CAIRO_STATUS_SUCCESS);
    uint32_t moon = Pixel(home, 45, 112);  // inside the moon picture
    EXPECT_GT((moon >> 16) & 0xff, 200u) << std::hex << moon;
    EXPECT_GT((moon >> 8) & 0xff, 160u) << std::hex << moon;
    EXPECT_LT(moon & 0xff, 150u) << std::hex << moon;
    cairo_surface_destroy(home);

    // A click on the moon opens the menu: a white card in the middle.
    X("xdotool mousemove --window " + window + " 72 112 click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    cairo_surface_t* menu = Photo(window, "menu.png");
    ASSERT_EQ(cairo_surface_status(menu), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(Pixel(menu, 440, 230), 0xffffffu);        // card corner area, right of the title
    EXPECT_LT(Pixel(menu, 240, 700) & 0xff, 0x60u);     // dimmed wallpaper below the card
    cairo_surface_destroy(menu);

    // The first row answers 16.
    X("xdotool mousemove --window " + window + " 240 302 click 1");
    int status = WaitExit(homedeck_, 8000);
    homedeck_ = 0;
    EXPECT_EQ(status, 0) << Read(dir_ + "/homedeck.out.err");
    std::string dump = Read(dir_ + "/homedeck.out");
    EXPECT_NE(dump.find("text=菜单返回 16"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=2010年2月15日 星期一"), std::string::npos) << dump;  // the clock ran on past midnight
}

}  // namespace
