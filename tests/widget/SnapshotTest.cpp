// Whole-widget snapshots compared with committed references, over a fixture
// skin of plain shapes drawn here (so the references change only when the
// widget's drawing does). Each run also writes the actual pictures to
// <build>/snapshots/ for viewing. To accept new drawing on purpose:
//   MOONLEAF_UPDATE_SNAPSHOTS=1 build/tests/widget/test_calendar_widget --gtest_filter='Snapshot*'
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>

#include "tests/widget/WidgetHarness.h"

using namespace widgettest;

namespace {

const std::string kReferenceDir = std::string(ML_SOURCE_DIR) + "/tests/widget/snapshots";

void WritePng(const std::string& path, int w, int h, const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

// A skin of plain shapes: a two-tone background, zodiac discs whose hue
// follows the index, and icons as coloured rounded squares.
void InstallFixtureSkin(const std::string& folder) {
    const std::string image = folder + "/image";
    std::filesystem::create_directories(image);
    WritePng(image + "/background.png", 480, 240, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.10, 0.14, 0.30);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.16, 0.22, 0.42);
        cairo_rectangle(cr, 240, 0, 240, 240);
        cairo_fill(cr);
    });
    for (int i = 1; i <= 12; ++i) {
        WritePng(image + "/" + std::to_string(i) + ".png", 90, 90, [i](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0.3 + 0.05 * i, 0.9 - 0.06 * i, 0.2);
            cairo_arc(cr, 45, 45, 40, 0, 2 * M_PI);
            cairo_fill(cr);
        });
    }
    for (int k = 1; k <= 6; ++k) {
        WritePng(image + "/sign" + std::to_string(k) + ".png", 30, 30, [k](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0.15 * k, 0.5, 1.0 - 0.12 * k);
            cairo_rectangle(cr, 3, 3, 24, 24);
            cairo_fill(cr);
        });
    }
}

// The widget's area of the screen as its own surface.
cairo_surface_t* WidgetArea(WidgetHarness& h) {
    h.Loop().PaintAll();
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 480, 240);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, h.Loop().Screen(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

// Share of pixels whose channels differ by more than `channelTolerance`.
double DifferingShare(cairo_surface_t* a, cairo_surface_t* b, int channelTolerance) {
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return 1.0;
    const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    const unsigned char* da = cairo_image_surface_get_data(a);
    const unsigned char* db = cairo_image_surface_get_data(b);
    long differing = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                if (std::abs(da[y * sa + x * 4 + c] - db[y * sb + x * 4 + c]) > channelTolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return static_cast<double>(differing) / (w * h);
}

void ExpectMatchesReference(WidgetHarness& h, const std::string& name) {
    cairo_surface_t* actual = WidgetArea(h);
    std::filesystem::create_directories(std::string(ML_BINARY_DIR) + "/snapshots");
    cairo_surface_write_to_png(actual, (std::string(ML_BINARY_DIR) + "/snapshots/" + name + ".png").c_str());
    const std::string reference = kReferenceDir + "/" + name + ".png";
    if (std::getenv("MOONLEAF_UPDATE_SNAPSHOTS")) {
        std::filesystem::create_directories(kReferenceDir);
        cairo_surface_write_to_png(actual, reference.c_str());
    }
    cairo_surface_t* expected = cairo_image_surface_create_from_png(reference.c_str());
    if (cairo_surface_status(expected) != CAIRO_STATUS_SUCCESS) {
        ADD_FAILURE() << "no reference " << reference << " (see the top of this file)";
    } else {
        cairo_surface_t* converted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 480, 240);
        cairo_t* cr = cairo_create(converted);
        cairo_set_source_surface(cr, expected, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(converted);
        EXPECT_LE(DifferingShare(actual, converted, 24), 0.005) << name << ": compare with " << ML_BINARY_DIR
                                                                 << "/snapshots/" << name << ".png";
        cairo_surface_destroy(converted);
    }
    cairo_surface_destroy(expected);
    cairo_surface_destroy(actual);
}

HarnessOptions FixtureSkin(const char* start, const std::string& ini = "") {
    HarnessOptions o;
    o.start = start;
    o.pictures = false;
    o.ini = ini;
    o.prepare = InstallFixtureSkin;
    return o;
}

TEST(Snapshot, LunarNewYearWithIconsAndBadges) {
    WidgetHarness h(FixtureSkin("2010-02-14 12:00:00"));
    h.Tick();
    ExpectMatchesReference(h, "new_year_icons");

    // Mid-drag: the rolling pair in grey, between the 14th and the 15th.
    h.Loop().TouchDown(100, 100);
    h.RunMs(20);
    h.Loop().TouchMove(100, 120);
    h.RunMs(20);
    ExpectMatchesReference(h, "rolling_pair");
    h.Loop().TouchUp(100, 120);
    h.RunMs(900);
    ExpectMatchesReference(h, "settled_day");  // the 14th again: less than half a height
}

TEST(Snapshot, ClockSkinOnALeapDay) {
    const std::string ini =
        "[ClockHour]\r\nX=380\r\nY=200\r\nW=40\r\nH=36\r\nFontSize=30\r\nColor=16777215\r\nShow=1\r\n"
        "[ClockColon]\r\nX=420\r\nY=200\r\nW=12\r\nH=36\r\nFontSize=30\r\nColor=16777215\r\nShow=1\r\n"
        "[ClockMinute]\r\nX=432\r\nY=200\r\nW=40\r\nH=36\r\nFontSize=30\r\nColor=16777215\r\nShow=1\r\n"
        "[GanzhiMonthDay]\r\nShow=0\r\n";
    WidgetHarness h(FixtureSkin("2012-02-29 08:07:00", ini));
    h.Tick();
    ExpectMatchesReference(h, "clock_leap_day");
}

// The real default skin, written for people to look at (not compared: the
// pictures belong to the skin, which may be redrawn).
TEST(Snapshot, DefaultSkinForViewing) {
    WidgetHarness h;
    h.Tick();
    const std::string path = h.Snapshot("default_skin_2010-02-14");
    EXPECT_TRUE(std::filesystem::exists(path));
}

// The second skin is only a profile and a picture set: with the dark skin's
// files the same library shows the clock and places every element anew.
TEST(Snapshot, DarkSkinIsOnlyAFileAndPictures) {
    HarnessOptions o;
    o.start = "2010-02-14 21:47:00";
    o.pictures = false;
    o.prepare = [](const std::string& folder) {
        const std::string dark = std::string(ML_SOURCE_DIR) + "/skin/dark";
        std::filesystem::copy(dark + "/image", folder + "/image", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(dark + "/widgetcalendar.ini", folder + "/widgetcalendar.ini");
    };
    WidgetHarness h(o);
    h.Tick();
    CalendarWidget* w = h.widget;
    EXPECT_EQ(w->GetChildren().size(), 21u);  // background and all twenty elements
    EXPECT_EQ(U8(w->ClockLine(0)->GetText()), "21");
    EXPECT_EQ(U8(w->ClockLine(1)->GetText()), "47");
    EXPECT_EQ(U8(w->ClockLine(2)->GetText()), ":");
    EXPECT_TRUE(w->Background().HasPicture());
    EXPECT_TRUE(w->Zodiac()->HasPicture());
    EXPECT_TRUE(std::filesystem::exists(h.Snapshot("dark_skin_2010-02-14")));
}

}  // namespace
