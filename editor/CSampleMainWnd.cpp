#include "editor/CSampleMainWnd.h"

#include <cstdio>
#include <string_view>

#include "editor/Ui_FestivalEdit.h"
#include "editor/model/FestivalTexts.h"
#include "editor/model/SaveFlow.h"
#include "festivals/ListFileWriter.h"
#include "handshake/WidgetHandshake.h"
#include "platform/kv/KvMessageAutoBox.h"
#include "platform/kv/base/KvText.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/controls/KvMessageBoxV2.h"

namespace {

// Toolbar texts: the mode is read back from buttons 0 and 2.
constexpr std::u16string_view kSelectText = u"选择";
constexpr std::u16string_view kBackText = u"返回";
constexpr std::u16string_view kNewText = u"新建";
constexpr std::u16string_view kSaveText = u"保存";
constexpr std::u16string_view kDeleteText = u"删除";

// Message box button set with one acknowledging button, and the yes/no set.
constexpr UINT kBoxOk = 1;
constexpr UINT kBoxYesNo = 3;

bool TextIs(const char16_t* text, std::u16string_view expected) {
    return text && std::u16string_view(text) == expected;
}

}  // namespace

CSampleMainWnd::CSampleMainWnd() = default;

CSampleMainWnd::~CSampleMainWnd() {
    if (guardedLoop_ && guardedLoop_ == KvMessageLoop::Current()) guardedLoop_->SetCloseGuard(nullptr);
}

int CSampleMainWnd::OnInitDialog() {
    if (!CKvWndEx::OnInitDialog()) return 0;
    const int w = GetWidth();
    const int h = GetHeight();

    categoryBar.SetID(kCategoryBarId);
    // The bar leaves the top right corner to the close button: without a
    // window manager (a phone-like screen, a bare X server) it is the only
    // way to close the editor.
    categoryBar.SetPos(0, 0, w - kCloseSize, 64, 0);
    for (int i = 0; i < editor::kCategoryCount; ++i)
        categoryBar.SetButton(i, true, true, editor::CategoryName(i));
    AddUiWin(&categoryBar);

    closeButton.SetID(kCloseId);
    closeButton.SetPos(w - kCloseSize, 0, kCloseSize, 64, 0);
    AddUiWin(&closeButton);

    subCategoryBar.SetID(kSubCategoryBarId);
    subCategoryBar.SetPos(0, 64, w, 64, 0);
    AddUiWin(&subCategoryBar);

    // A fixed width of 480, ending where the toolbar starts (the last row
    // is never hidden under it).
    festivalList.SetPos(0, 128, 480, h - 198, 0);
    festivalList.SetID(kListId);
    festivalList.EnableDragModeH(true);
    festivalList.SetItemAttribute(1);
    festivalList.UpdateItemAttribute_Del();
    festivalList.SetSplitLineMode(2);
    festivalList.EnableScrollBarV(true);
    festivalList.SetEmptyText(editor::kEmptyCategoryText);
    AddUiWin(&festivalList);

    toolbar.SetID(kToolbarId);
    toolbar.SetPos(0, h - 70, w, 70, 0);
    toolbar.SetButton(0, true, true, kSelectText.data());
    toolbar.SetButton(1, true, true, kNewText.data());
    toolbar.SetButton(2, true, true, kSaveText.data());
    AddUiWin(&toolbar);

    // Loads the list file (and reports a missing one).
    collection = std::make_unique<FestivalItemCollection>();
    festivalList.SetCustomItemCollection(collection.get());

    SelectCategory(0, 0);

    // Closing the window with unsaved changes asks first.
    guardedLoop_ = KvMessageLoop::Current();
    if (guardedLoop_) guardedLoop_->SetCloseGuard([this] { return ConfirmClose(); });

    const editor::StartupNotice notice = editor::StartupNoticeFor(QueryWidgetStatus());
    if (notice.text) {
        KvMessageBoxV2(this, notice.text, nullptr, kBoxOk, 1);
        if (notice.quit) PostQuitMessage(0);
    }
    return 1;
}

void CSampleMainWnd::SelectCategory(int category, int sub) {
    editor::NormalizeCategory(&category, &sub);
    const int count = editor::SubCategoryCount(category);
    categoryBar.SetHighLightButton(category);
    subCategoryBar.SetButtonCount(count);
    subCategoryBar.SetHighLightButton(sub);
    for (int i = 0; i < count; ++i)
        subCategoryBar.SetButton(i, true, true, editor::SubCategoryName(category, i));
    if (collection) collection->SetFilterCode(editor::FilterCodeFor(category, sub));
    // A row highlighted in one category means nothing in another.
    festivalList.SetSelectedIndex(-1);
    festivalList.ScrollTo(0, 0, false);
}

void CSampleMainWnd::ShowNotice(const char16_t* text) {
    KvMessageAutoBoxV2(this, text, nullptr, 1000, 1);
}

bool CSampleMainWnd::IsSelectMode() const { return TextIs(toolbar.GetButtonText(0), kBackText); }

LRESULT CSampleMainWnd::OnControlCommand(WPARAM wParam, LPARAM lParam) {
    const int index = static_cast<int>(lParam);
    switch (LOWORD(wParam)) {
        case kCategoryBarId:
            SelectCategory(index, 0);
            Invalidate(nullptr, FALSE);
            break;
        case kSubCategoryBarId:
            SelectCategory(CurrentCategory(), index);
            Invalidate(nullptr, FALSE);
            break;
        case kCloseId:
            // The same way as the window manager's close: the loop's close
            // guard (ConfirmClose) decides.
            KvRequestClose();
            break;
        case kToolbarId:
            if (index == 0) {
                if (TextIs(toolbar.GetButtonText(0), kSelectText)) EnterSelectMode();
                else if (TextIs(toolbar.GetButtonText(0), kBackText)) LeaveSelectMode();
            } else if (index == 1) {
                NewFestival();
            } else if (index == 2) {
                if (TextIs(toolbar.GetButtonText(2), kDeleteText)) DeleteMarked();
                else SaveFestivals();
            }
            break;
        default:
            break;
    }
    return 0;
}

LRESULT CSampleMainWnd::KvDefWndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == KVM_LIST_NOTIFY && HIWORD(static_cast<uintptr_t>(lParam)) == KVLN_ITEM_TAP)
        ChangeFestival(LOWORD(static_cast<uintptr_t>(lParam)));
    return CKvWndEx::KvDefWndProc(msg, wParam, lParam);
}

void CSampleMainWnd::EnterSelectMode() {
    festivalList.SetMultiSelectMode(1);
    toolbar.SetButtonText(0, kBackText.data());
    toolbar.SetButton(1, false, false, kNewText.data());
    toolbar.SetButtonText(2, kDeleteText.data());
    Invalidate(nullptr, FALSE);
}

void CSampleMainWnd::LeaveSelectMode() {
    // Marks the user abandoned must not be deleted by a later 删除.
    collection->ClearMarks();
    festivalList.SetMultiSelectMode(0);
    festivalList.SetSelectedIndex(-1);
    toolbar.SetButtonText(0, kSelectText.data());
    toolbar.SetButton(1, true, true, kNewText.data());
    toolbar.SetButtonText(2, kSaveText.data());
    Invalidate(nullptr, FALSE);
}

void CSampleMainWnd::NewFestival() {
    Ui_FestivalEdit edit;
    FestivalRecord record;
    editor::NewRecordKind(CurrentCategory(), CurrentSubCategory(), &record.kind, &record.reminderKind);
    if (edit.EditNew(&record, this) == 1) {
        if (collection->GetStore()->AddCopy(&record)) {
            collection->ApplyFilter();
            // The new entry is the last row of its view: shown and highlighted.
            const int row = collection->RowOfNewest(record.kind);
            if (row >= 0) {
                festivalList.SetSelectedIndex(row);
                festivalList.EnsureVisible(row);
            }
            ShowNotice(u"新建节日完成");
            festivalList.Invalidate(nullptr);
        } else {
            ShowNotice(u"新建节日失败");
        }
    }
}

void CSampleMainWnd::ChangeFestival(int row) {
    Ui_FestivalEdit edit;
    FestivalRecord* record = collection->GetStore()->ViewAt(static_cast<unsigned>(row));
    if (!record) return;
    if (edit.EditExisting(record, this) == 1) {
        ShowNotice(u"节日修改完成");
        festivalList.Invalidate(nullptr);
    }
}

void CSampleMainWnd::DeleteMarked() {
    const int marked = collection->MarkedCount();
    if (marked > 0) {
        const std::u16string question = kv::text::Format(editor::kAskDeleteFormat, {marked});
        if (KvMessageBoxV2(this, question.c_str(), nullptr, kBoxYesNo, 1) != 1) return;
        collection->DeleteMarked();
    }
    festivalList.UpdateItemAttribute_Del();
    festivalList.Invalidate(nullptr);
}

bool CSampleMainWnd::ConfirmClose() {
    if (!collection || !collection->GetStore()->HasUnsavedChanges()) return true;
    switch (KvMessageBoxV2(this, editor::kAskSaveOnCloseText, nullptr, kBoxYesNo, 1)) {
        case 1: return SaveFestivals();  // a failed save keeps the editor open
        case 2: return true;             // discard
        default: return false;           // the question was closed: keep editing
    }
}

bool CSampleMainWnd::SaveFestivals() {
    FestivalStore* store = collection->GetStore();
    // Another program (a text editor, a sync tool) may have changed the
    // file since it was loaded: never write over its changes unasked.
    if (store->ChangedOnDisk(FestivalStore::kDefaultListPath)) {
        if (KvMessageBoxV2(this, editor::kChangedOnDiskText, nullptr, kBoxYesNo, 1) != 1) {
            ShowNotice(editor::kNotSavedText);
            return false;
        }
        if (!store->MergeFromDisk(FestivalStore::kDefaultListPath)) {
            KvMessageBoxV2(this, editor::kSaveFailedText, nullptr, kBoxOk, 1);
            return false;
        }
        // The rows now include the other side's records.
        collection->ApplyFilter();
        festivalList.Invalidate(nullptr);
    }
    const os::FileResult result = store->SaveFile(FestivalStore::kDefaultListPath);
    const bool saved = result.Ok();
    // The user sees "保存失败"; the log says why (a full disk, a link that
    // leads out of the device root, ...).
    if (!saved) std::fprintf(stderr, "Brimwell: festival list not saved: %s\n", result.Message().c_str());
    // The status is asked only after a successful save.
    const int status = saved ? QueryWidgetStatus() : WidgetMissing;
    switch (editor::SaveActionFor(saved, status)) {
        case editor::SaveAction::FailedNotice:
            // The records stay in memory and can be saved again.
            KvMessageBoxV2(this, editor::kSaveFailedText, nullptr, kBoxOk, 1);
            break;
        case editor::SaveAction::AskRefresh:
            if (KvMessageBoxV2(this, editor::kAskRefreshText, nullptr, kBoxYesNo, 1) == 1)
                RequestWidgetRefresh();
            break;
        case editor::SaveAction::SavedNotice:
            ShowNotice(editor::kSavedText);
            break;
    }
    return saved;
}
