// PNG snapshots of the gallery screens and of the dialogs over it, compared
// with the committed references in golden/ (looked at by a person when they
// were made). ML_UPDATE_GOLDEN=1 rewrites the references; a mismatch leaves
// the new image next to the test binary.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <string>

#include "platform/kv/KvPopupMenu.h"
#include "platform/kv/controls/KvMessageBoxV2.h"
#include "platform/kv/controls/KvSetDaily.h"
#include "platform/kv/controls/gallery/GalleryWindow.h"
#include "tests/controls/ControlsTestUtil.h"

namespace {

const std::string kGolden = std::string(ML_SOURCE_DIR) + "/tests/controls/golden/";
const std::string kOut = std::string(ML_BINARY_DIR) + "/tests/controls/";

// Pixels may differ by a few levels (antialiasing); at most 0.2 % may differ more.
::testing::AssertionResult SameImage(cairo_surface_t* screen, const std::string& name) {
    const std::string golden = kGolden + name + ".png";
    const std::string actual = kOut + name + ".png";
    if (std::getenv("ML_UPDATE_GOLDEN")) {
        cairo_surface_write_to_png(screen, golden.c_str());
        return ::testing::AssertionSuccess();
    }
    cairo_surface_t* ref = cairo_image_surface_create_from_png(golden.c_str());
    if (cairo_surface_status(ref) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(ref);
        cairo_surface_write_to_png(screen, actual.c_str());
        return ::testing::AssertionFailure() << "no reference " << golden << "; wrote " << actual;
    }
    cairo_surface_flush(screen);
    const int w = cairo_image_surface_get_width(screen), h = cairo_image_surface_get_height(screen);
    if (cairo_image_surface_get_width(ref) != w || cairo_image_surface_get_height(ref) != h) {
        cairo_surface_destroy(ref);
        return ::testing::AssertionFailure() << name << ": size differs";
    }
    long bad = 0;
    int worst = 0;
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(screen) +
                                                          y * cairo_image_surface_get_stride(screen));
        const auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(ref) +
                                                          y * cairo_image_surface_get_stride(ref));
        for (int x = 0; x < w; ++x) {
            int d = 0;
            for (int shift = 0; shift < 24; shift += 8)
                d = std::max(d, std::abs(int((a[x] >> shift) & 0xff) - int((b[x] >> shift) & 0xff)));
            worst = std::max(worst, d);
            if (d > 24) ++bad;
        }
    }
    cairo_surface_destroy(ref);
    if (bad * 1000 > static_cast<long>(w) * h * 2) {
        cairo_surface_write_to_png(screen, actual.c_str());
        return ::testing::AssertionFailure() << name << ": " << bad << " pixels differ (worst " << worst
                                             << "); see " << actual;
    }
    return ::testing::AssertionSuccess();
}

struct GalleryFixture : HeadlessFixture {
    gallery::GalleryWindow window{24};
    GalleryFixture() {
        KvDialogScript::Reset();
        window.Create(KvGetWorkArea(), nullptr, 0, 0, 0);
        window.Show(true, true);
        loop->RunFor(10);
    }
    ~GalleryFixture() { KvDialogScript::Reset(); }
    cairo_surface_t* Screen() {
        loop->PaintAll();
        return loop->Screen();
    }
};

TEST(GallerySnapshot, Screens) {
    for (int screen = 0; screen < 3; ++screen) {
        SCOPED_TRACE(screen);
        GalleryFixture f;
        f.window.ShowScreen(screen);
        EXPECT_TRUE(SameImage(f.Screen(), "gallery" + std::to_string(screen)));
    }
}

TEST(GallerySnapshot, ListInSelectModeWithMarks) {
    GalleryFixture f;
    f.window.ShowScreen(1);
    f.loop->TouchDown(60, 685);  // 选择
    f.loop->TouchUp(60, 685);
    f.loop->RunFor(500);
    f.window.Collection().SetItemMarked(1, 1);
    f.window.Collection().SetItemMarked(2, 1);
    f.window.List().ScrollTo(0, 30, false);
    EXPECT_TRUE(SameImage(f.Screen(), "gallery_select"));
}

TEST(GallerySnapshot, EditingWithCaret) {
    GalleryFixture f;
    f.loop->TouchDown(300, 277);  // the detail field
    f.loop->TouchUp(300, 277);
    KvInputEvent t{KvInputEvent::Text};
    t.text = "记得订月饼";
    f.loop->InjectInput(t);
    f.loop->RunFor(10);
    EXPECT_TRUE(SameImage(f.Screen(), "gallery_editing"));
}

TEST(GallerySnapshot, Dialogs) {
    const struct {
        const char* name;
        int button;  // the gallery's dialog button
        const char16_t* windowClass;
    } kCases[] = {
        {"box_yesno", 1, u"KvMessageBoxV2"},
        {"picker_dated", 2, u"KvSetDaily"},
        {"picker_monthday", 3, u"KvSetDaily"},
        {"picker_weekday", 4, u"KvSetDaily"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        GalleryFixture f;
        f.window.ShowScreen(2);
        bool shot = false;
        KvDialogScript::AnswerWindow(c.windowClass, [&](CKvWnd* w) {
            EXPECT_TRUE(SameImage(f.Screen(), c.name));
            shot = true;
            w->EndModal(2);
        });
        f.loop->TouchDown(240, 80 + c.button * 58 + 26);
        f.loop->TouchUp(240, 80 + c.button * 58 + 26);
        f.loop->RunFor(100);
        EXPECT_TRUE(shot);
    }
}

}  // namespace
