// End to end through a real SDL2 window: the gallery on an Xvfb display,
// typed into and tapped with xdotool, photographed with ImageMagick's
// import. Skipped only when no Xvfb server can be started.
#include <gtest/gtest.h>
#include <fcntl.h>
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

const std::string kGallery = ML_BINARY_DIR "/platform/kv/kvgallery";

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& out) {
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
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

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

bool IsAccent(uint32_t rgb) {  // the theme's accent blue, RGB(47, 123, 246)
    const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return std::abs(r - 47) < 24 && std::abs(g - 123) < 24 && std::abs(b - 246) < 24;
}

class GalleryE2E : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ml-ctrl-e2e-XXXXXX";
        dir_ = mkdtemp(tmpl);
        for (int n = 141; n < 190 && xvfb_ <= 0; ++n) {
            struct stat st;
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            if (stat(lock.c_str(), &st) == 0 || stat(sock.c_str(), &st) == 0) continue;
            display_ = ":" + std::to_string(n);
            xvfb_ = Spawn({"Xvfb", display_, "-screen", "0", "640x800x24", "-nolisten", "tcp"}, {}, dir_ + "/xvfb");
            if (xvfb_ <= 0) break;
            for (int i = 0; i < 250 && stat(sock.c_str(), &st) != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (stat(sock.c_str(), &st) != 0 || WaitExit(xvfb_, 20) != -1) {
                kill(xvfb_, SIGTERM);
                waitpid(xvfb_, nullptr, 0);
                xvfb_ = 0;
            }
        }
    }
    void TearDown() override {
        if (gallery_ > 0) {
            kill(gallery_, SIGTERM);
            waitpid(gallery_, nullptr, 0);
        }
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
        if (!std::getenv("ML_KEEP_E2E")) std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    std::string X(const std::string& args) { return Shell("DISPLAY=" + display_ + " " + args + " 2>/dev/null"); }
    void Click(int x, int y) {
        X("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(450));  // apart from the next: no double tap
    }
    cairo_surface_t* Photo(const std::string& name) {
        const std::string path = dir_ + "/" + name;
        X("import -window " + window_ + " png:'" + path + "'");
        return cairo_image_surface_create_from_png(path.c_str());
    }

    std::string dir_, display_, window_;
    pid_t xvfb_ = 0, gallery_ = 0;
};

TEST_F(GalleryE2E, TypingTappingAndAMessageBoxInARealWindow) {
    if (xvfb_ <= 0) GTEST_SKIP() << "Xvfb could not be started";
    gallery_ = Spawn({kGallery, "--run-for", "12", "--dump"}, {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11"},
                     dir_ + "/gallery.out");
    ASSERT_GT(gallery_, 0);
    window_ = X("timeout 5 xdotool search --sync --onlyvisible --name '^kvgallery$' | head -1");
    ASSERT_FALSE(window_.empty()) << Read(dir_ + "/gallery.out.err");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // The name field (limit 6, holding 中秋节): type, erase one, type Chinese.
    Click(300, 225);
    X("xdotool type --window " + window_ + " --delay 40 abcd");
    X("xdotool key --window " + window_ + " BackSpace");
    X("xdotool type --window " + window_ + " --delay 40 端午");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // The list screen; tap row 2.
    Click(240, 30);
    Click(300, 64 + 2 * 60 + 30);
    cairo_surface_t* list = Photo("list.png");
    ASSERT_EQ(cairo_surface_status(list), CAIRO_STATUS_SUCCESS);
    EXPECT_TRUE(IsAccent(Pixel(list, 240, 60))) << std::hex << Pixel(list, 240, 60);  // the tab's marker
    EXPECT_FALSE(IsAccent(Pixel(list, 80, 60)));
    cairo_surface_destroy(list);

    // The dialogs screen; the yes/no box; tap 是 (found by its colour).
    Click(400, 30);
    Click(240, 80 + 58 + 26);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cairo_surface_t* box = Photo("box.png");
    ASSERT_EQ(cairo_surface_status(box), CAIRO_STATUS_SUCCESS);
    int yesY = -1;
    for (int y = 200; y < 600 && yesY < 0; ++y)
        if (IsAccent(Pixel(box, 334, y)) && IsAccent(Pixel(box, 334, y + 20))) yesY = y + 10;
    EXPECT_LT(Pixel(box, 240, 700) & 0xff, 0xd0u);  // the screen below is dimmed
    cairo_surface_destroy(box);
    ASSERT_GT(yesY, 0) << "no yes button on the photo";
    Click(334, yesY);

    const int status = WaitExit(gallery_, 15000);
    gallery_ = 0;
    EXPECT_EQ(status, 0) << Read(dir_ + "/gallery.out.err");
    const std::string dump = Read(dir_ + "/gallery.out");
    EXPECT_NE(dump.find("id=111\trect=0,200,480,51\tvisible=0\ttext=中秋节ab端"), std::string::npos) << dump;
    EXPECT_NE(dump.find("selected=2 multi=0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=询问框返回 1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=控件 列表 [对话框]"), std::string::npos) << dump;
}

// The same program headless: a touch script and dialog answers from files,
// the tree dump at the end. No display needed.
TEST(GalleryHeadless, ScriptAndAnswersDriveDialogs) {
    char tmpl[] = "/tmp/ml-ctrl-cli-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    {
        std::ofstream script(dir + "/touches");
        script << "# the yes/no box, then the weekday picker, then the list screen\n"
                  "500 down 240 164\n520 up 240 164\n"
                  "1500 down 240 338\n1520 up 240 338\n"
                  "2500 down 240 30\n2520 up 240 30\n";
        std::ofstream answers(dir + "/answers");
        answers << "messagebox 2\npickerindex 1 6\n";
    }
    const pid_t pid = Spawn({kGallery, "--headless", "--screen", "2", "--script", dir + "/touches", "--answers",
                             dir + "/answers", "--snapshot", dir + "/end.png", "--dump"},
                            {}, dir + "/out");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitExit(pid, 20000), 0) << Read(dir + "/out.err");
    const std::string dump = Read(dir + "/out");
    EXPECT_NE(dump.find("text=选择器：每周日"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=控件 [列表] 对话框"), std::string::npos) << dump;
    cairo_surface_t* end = cairo_image_surface_create_from_png((dir + "/end.png").c_str());
    EXPECT_EQ(cairo_surface_status(end), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(end);

    // Malformed answers: a message and status 2.
    {
        std::ofstream answers(dir + "/bad");
        answers << "picker one\n";
    }
    const pid_t bad = Spawn({kGallery, "--headless", "--answers", dir + "/bad"}, {}, dir + "/bad.out");
    EXPECT_EQ(WaitExit(bad, 10000), 2);
    EXPECT_NE(Read(dir + "/bad.out.err").find("line 1"), std::string::npos);
    std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
