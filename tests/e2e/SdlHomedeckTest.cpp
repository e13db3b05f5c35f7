// End to end through the real SDL2 window: homedeck with the demo plug-in on
// an Xvfb display, driven by xdotool and photographed with ImageMagick's
// import. Skipped only when no Xvfb server can be started.
#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/common/XvfbSession.h"

namespace {

using mltest::Pixel;

const std::string kHomedeck = ML_BINARY_DIR "/platform/shell/homedeck";
const std::string kDemo = ML_BINARY_DIR "/platform/shell/demo/libWidgetDemo.so";

class SdlHomedeck : public ::testing::Test {
protected:
    mltest::XvfbSession x_{"ml-e2e"};
};

TEST_F(SdlHomedeck, RealWindowShowsTheDemoAndAnswersClicks) {
    if (!x_.Up()) GTEST_SKIP() << "Xvfb could not be started";
    ASSERT_TRUE(x_.Launch({kHomedeck, "--at", "2010-02-14 23:59:58", "--run-for", "5", "--dump", "--plugin", kDemo},
                          {"MOONLEAF_ROOT=" + x_.Dir() + "/root"}, "homedeck.out"));
    const std::string window = x_.FindWindow("homedeck");
    ASSERT_FALSE(window.empty()) << x_.Read("homedeck.out.err");
    EXPECT_EQ(x_.X("xdotool getwindowgeometry --shell " + window + " | grep -E '^(WIDTH|HEIGHT)' | tr '\\n' ' '"),
              "WIDTH=480 HEIGHT=720");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    cairo_surface_t* home = x_.Photo(window, "home.png");
    ASSERT_EQ(cairo_surface_status(home), CAIRO_STATUS_SUCCESS);
    uint32_t moon = Pixel(home, 45, 112);  // inside the moon picture
    EXPECT_GT((moon >> 16) & 0xff, 200u) << std::hex << moon;
    EXPECT_GT((moon >> 8) & 0xff, 160u) << std::hex << moon;
    EXPECT_LT(moon & 0xff, 150u) << std::hex << moon;
    cairo_surface_destroy(home);

    // A click on the moon opens the menu: a white card in the middle.
    x_.Click(window, 72, 112);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    cairo_surface_t* menu = x_.Photo(window, "menu.png");
    ASSERT_EQ(cairo_surface_status(menu), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(Pixel(menu, 440, 230), 0xffffffu);        // card corner area, right of the title
    EXPECT_LT(Pixel(menu, 240, 700) & 0xff, 0x60u);     // dimmed wallpaper below the card
    cairo_surface_destroy(menu);

    // The first row answers 16.
    x_.Click(window, 240, 302);
    EXPECT_EQ(x_.WaitApp(8000), 0) << x_.Read("homedeck.out.err");
    const std::string dump = x_.Read("homedeck.out");
    EXPECT_NE(dump.find("text=菜单返回 16"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=2010年2月15日 星期一"), std::string::npos) << dump;  // the clock ran on past midnight
}

}  // namespace
