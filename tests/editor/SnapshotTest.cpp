// PNG snapshots of the main window, the edit window and the date picker,
// compared with the references in golden/ (looked at by a person when they
// were made). ML_UPDATE_GOLDEN=1 rewrites the references; a mismatch leaves
// the new image next to the test binary.
#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "editor/Ui_FestivalEdit.h"
#include "tests/editor/EditorTestUtil.h"

using namespace edtest;

namespace {

const std::string kGolden = std::string(ML_SOURCE_DIR) + "/tests/editor/golden/";
const std::string kOut = std::string(ML_BINARY_DIR) + "/tests/editor/";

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
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(screen) +
                                                          y * cairo_image_surface_get_stride(screen));
        const auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(ref) +
                                                          y * cairo_image_surface_get_stride(ref));
        for (int x = 0; x < w; ++x) {
            int d = 0;
            for (int shift = 0; shift < 24; shift += 8)
                d = std::max(d, std::abs(int((a[x] >> shift) & 0xff) - int((b[x] >> shift) & 0xff)));
            if (d > 24) ++bad;
        }
    }
    cairo_surface_destroy(ref);
    if (bad * 1000 > static_cast<long>(w) * h * 2) {
        cairo_surface_write_to_png(screen, actual.c_str());
        return ::testing::AssertionFailure() << name << ": " << bad << " pixels differ; see " << actual;
    }
    return ::testing::AssertionSuccess();
}

class SnapshotTest : public EditorTest {
protected:
    cairo_surface_t* Screen() {
        loop_->PaintAll();
        return loop_->Screen();
    }
};

TEST_F(SnapshotTest, MainWindowInBothModes) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    EXPECT_TRUE(SameImage(Screen(), "main"));
    Command(w, CSampleMainWnd::kCategoryBarId, 2);
    Command(w, CSampleMainWnd::kToolbarId, 0);
    Tap(w.List(), 20, 30);
    EXPECT_TRUE(SameImage(Screen(), "main_select"));
}

TEST_F(SnapshotTest, EditWindowAndPicker) {
    WriteList(kSampleList);
    ReadyWidget();
    CSampleMainWnd& w = OpenMain();
    bool edited = false, picked = false;
    KvDialogScript::AnswerWindow(u"Ui_FestivalEdit", [&](CKvWnd* d) {
        auto* e = static_cast<Ui_FestivalEdit*>(d);
        edited = true;
        EXPECT_TRUE(SameImage(Screen(), "edit"));
        KvDialogScript::AnswerWindow(u"KvSetDaily", [&](CKvWnd* p) {
            picked = true;
            EXPECT_TRUE(SameImage(Screen(), "picker"));
            p->EndModal(2);
        });
        Command(*e, Ui_FestivalEdit::kDateButtonId, 0);
        e->EndModal(2);
    });
    RowTap(w, 0);
    EXPECT_TRUE(edited);
    EXPECT_TRUE(picked);
}

}  // namespace
