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
#include "tests/common/GoldenImage.h"
#include "tests/controls/ControlsTestUtil.h"

namespace {

// References are read from the source tree, and new images go to the build tree.
const std::string kGolden = std::string(ML_SOURCE_DIR) + "/tests/controls/golden/";
const std::string kOut = std::string(ML_BINARY_DIR) + "/tests/controls/";

::testing::AssertionResult SameImage(cairo_surface_t* screen, const std::string& name) {
    return mltest::SameAsGolden(screen, kGolden, kOut, name);
}

// The dialog script is reset on construction and destruction so that answers set by one test
// cannot reach the next.
struct GalleryFixture : HeadlessFixture {
    kv::gallery::GalleryWindow window{24};
    GalleryFixture() {
        KvDialogScript::Reset();
        window.Create(KvGetWorkArea(), nullptr, 0, 0, 0);
        window.Show(true, true);
        loop->RunFor(10);
    }
    ~GalleryFixture() { KvDialogScript::Reset(); }
    // Everything is painted before the surface is returned, so the image matches the current
    // state.
    cairo_surface_t* Screen() {
        loop->PaintAll();
        return loop->Screen();
    }
};

TEST(GallerySnapshot, Screens) {
    // A fresh fixture per screen keeps one screen's state out of the next picture.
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
    // A text event stands for typed input. It goes to the field that the touch above focused.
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
        // The callback photographs the screen with the dialog up, then closes it with EndModal(2)
        // so the run continues.
        KvDialogScript::AnswerWindow(c.windowClass, [&](CKvWnd* w) {
            EXPECT_TRUE(SameImage(f.Screen(), c.name));
            shot = true;
            w->EndModal(2);
        });
        // The gallery's buttons sit 58 px apart from y 80, tapped 26 px down: button 1 is at 80 +
        // 58 + 26 = 164.
        f.loop->TouchDown(240, 80 + c.button * 58 + 26);
        f.loop->TouchUp(240, 80 + c.button * 58 + 26);
        f.loop->RunFor(100);
        // shot is only set inside the callback, so this fails if the dialog never opened.
        EXPECT_TRUE(shot);
    }
}

}  // namespace
