// PNG snapshots of the main window, the edit window and the date picker,
// compared with the references in golden/ (looked at by a person when they
// were made). ML_UPDATE_GOLDEN=1 rewrites the references; a mismatch leaves
// the new image next to the test binary.
#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "editor/Ui_FestivalEdit.h"
#include "tests/common/GoldenImage.h"
#include "tests/editor/EditorTestUtil.h"

using namespace edtest;

namespace {

const std::string kGolden = std::string(ML_SOURCE_DIR) + "/tests/editor/golden/";
const std::string kOut = std::string(ML_BINARY_DIR) + "/tests/editor/";

::testing::AssertionResult SameImage(cairo_surface_t* screen, const std::string& name) {
    return mltest::SameAsGolden(screen, kGolden, kOut, name);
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
