// End to end through a real SDL2 window: the gallery on an Xvfb display,
// typed into and tapped with xdotool, photographed with ImageMagick's
// import. Skipped only when no Xvfb server can be started.
#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "tests/common/Subprocess.h"
#include "tests/common/XvfbSession.h"

namespace {

using mltest::Pixel;
using mltest::ReadBytes;
using mltest::Spawn;
using mltest::WaitExit;

const std::string kGallery = ML_BINARY_DIR "/platform/kv/kvgallery";

bool IsAccent(uint32_t rgb) {  // the theme's accent blue, RGB(47, 123, 246)
    const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return std::abs(r - 47) < 24 && std::abs(g - 123) < 24 && std::abs(b - 246) < 24;
}

class GalleryE2E : public ::testing::Test {
protected:
    void Click(int x, int y) {
        x_.Click(window_, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(450));  // apart from the next: no double tap
    }
    void Type(const std::string& text) { x_.X("xdotool type --window " + window_ + " --delay 40 " + text); }

    mltest::XvfbSession x_{"ml-ctrl-e2e"};
    std::string window_;
};

TEST_F(GalleryE2E, TypingTappingAndAMessageBoxInARealWindow) {
    if (!x_.Up()) GTEST_SKIP() << "Xvfb could not be started";
    ASSERT_TRUE(x_.Launch({kGallery, "--run-for", "12", "--dump"}, {}, "gallery.out"));
    window_ = x_.FindWindow("kvgallery");
    ASSERT_FALSE(window_.empty()) << x_.Read("gallery.out.err");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // The name field (limit 6, holding 中秋节): type, erase one, type Chinese.
    Click(300, 225);
    Type("abcd");
    x_.X("xdotool key --window " + window_ + " BackSpace");
    Type("端午");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // The list screen; tap row 2.
    Click(240, 30);
    Click(300, 64 + 2 * 60 + 30);
    cairo_surface_t* list = x_.Photo(window_, "list.png");
    ASSERT_EQ(cairo_surface_status(list), CAIRO_STATUS_SUCCESS);
    EXPECT_TRUE(IsAccent(Pixel(list, 240, 60))) << std::hex << Pixel(list, 240, 60);  // the tab's marker
    EXPECT_FALSE(IsAccent(Pixel(list, 80, 60)));
    cairo_surface_destroy(list);

    // The dialogs screen; the yes/no box; tap 是 (found by its colour).
    Click(400, 30);
    Click(240, 80 + 58 + 26);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cairo_surface_t* box = x_.Photo(window_, "box.png");
    ASSERT_EQ(cairo_surface_status(box), CAIRO_STATUS_SUCCESS);
    int yesY = -1;
    for (int y = 200; y < 600 && yesY < 0; ++y)
        if (IsAccent(Pixel(box, 334, y)) && IsAccent(Pixel(box, 334, y + 20))) yesY = y + 10;
    EXPECT_LT(Pixel(box, 240, 700) & 0xff, 0xd0u);  // the screen below is dimmed
    cairo_surface_destroy(box);
    ASSERT_GT(yesY, 0) << "no yes button on the photo";
    Click(334, yesY);

    EXPECT_EQ(x_.WaitApp(15000), 0) << x_.Read("gallery.out.err");
    const std::string dump = x_.Read("gallery.out");
    EXPECT_NE(dump.find("id=111\trect=0,200,480,51\tvisible=0\ttext=中秋节ab端"), std::string::npos) << dump;
    EXPECT_NE(dump.find("selected=2 multi=0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=询问框返回 1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=控件 列表 [对话框]"), std::string::npos) << dump;
}

// The same program headless: a touch script and dialog answers from files,
// the tree dump at the end. No display needed.
TEST(GalleryHeadless, ScriptAndAnswersDriveDialogs) {
    const mltest::TempFolder tmp("ml-ctrl-cli");
    const std::string& dir = tmp.Path();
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
    EXPECT_EQ(WaitExit(pid, 20000), 0) << ReadBytes(dir + "/out.err");
    const std::string dump = ReadBytes(dir + "/out");
    EXPECT_NE(dump.find("text=选择器：每周日"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=控件 [列表] 对话框"), std::string::npos) << dump;
    cairo_surface_t* end = cairo_image_surface_create_from_png((dir + "/end.png").c_str());
    EXPECT_EQ(cairo_surface_status(end), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(end);

    // A run that ends while a dialog is still open: the snapshot and the
    // dump are taken at the deadline, with the box on top of the screen.
    {
        std::ofstream script(dir + "/open");
        script << "500 down 240 100\n520 up 240 100\n";
    }
    const pid_t open = Spawn({kGallery, "--headless", "--screen", "2", "--script", dir + "/open", "--run-for", "2",
                              "--dump"},
                             {}, dir + "/open.out");
    ASSERT_GT(open, 0);
    EXPECT_EQ(WaitExit(open, 20000), 0) << ReadBytes(dir + "/open.out.err");
    const std::string openDump = ReadBytes(dir + "/open.out");
    EXPECT_NE(openDump.find("KvMessageBox"), std::string::npos) << openDump;
    EXPECT_NE(openDump.find("text=错误: 节日列表文件未找到。"), std::string::npos) << openDump;
    EXPECT_EQ(openDump.find("提示框返回"), std::string::npos) << openDump;

    // Malformed answers: a message and status 2.
    {
        std::ofstream answers(dir + "/bad");
        answers << "picker one\n";
    }
    const pid_t bad = Spawn({kGallery, "--headless", "--answers", dir + "/bad"}, {}, dir + "/bad.out");
    EXPECT_EQ(WaitExit(bad, 10000), 2);
    EXPECT_NE(ReadBytes(dir + "/bad.out.err").find("line 1"), std::string::npos);
}

}  // namespace
