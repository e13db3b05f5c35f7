// CSampleMainWnd: Brimwell's main window.
//
//   y = 0      category bar (101)       生日 | 节假日 | 提醒       close (105): ×
//                                       (W - 64 wide)              64 x 64 at the right
//   y = 64     sub-category bar (102)   the category's sub-categories
//   y = 128    festival list (103)      480 wide, down to H - 65
//   y = H - 70 toolbar (104)            选择 | 新建 | 保存   (normal mode)
//                                       返回 | (hidden) | 删除 (select mode)
//
// The window keeps no mode or category variable: the category and the
// sub-category are the bars' highlighted buttons, and the mode is read back
// from the toolbar's texts.
#pragma once
#include <memory>

#include "editor/FestivalItemCollection.h"
#include "editor/UiCloseButton.h"
#include "editor/UiFestivalList.h"
#include "platform/kv/controls/CKvWnd.h"
#include "platform/kv/controls/UiButtonBar.h"
#include "platform/kv/controls/UiToolbar_Text.h"

class CSampleMainWnd : public CKvWndEx {
public:
    static constexpr UINT kCategoryBarId = 101;
    static constexpr UINT kSubCategoryBarId = 102;
    static constexpr UINT kListId = 103;
    static constexpr UINT kToolbarId = 104;
    static constexpr UINT kCloseId = 105;
    // The close button's side: a comfortable tap target.
    static constexpr int kCloseSize = 64;

    CSampleMainWnd();
    ~CSampleMainWnd() override;

    const char16_t* GetWindowClassName() override { return u"CSampleMainWnd"; }
    LRESULT KvDefWndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnControlCommand(WPARAM wParam, LPARAM lParam) override;
    int OnInitDialog() override;

    // Shows the category's sub-categories with `sub` highlighted (both
    // clamped into range) and the matching rows, scrolled to the top. The
    // caller repaints.
    void SelectCategory(int category, int sub);
    // A notice without buttons that closes itself after 1000 ms.
    void ShowNotice(const char16_t* text);

    // The flows behind the toolbar and the list.
    void EnterSelectMode();
    void LeaveSelectMode();
    void NewFestival();
    void ChangeFestival(int row);
    void DeleteMarked();
    // True when the list was written. A file another program changed since
    // it was loaded is only written after the user agreed to merge.
    bool SaveFestivals();
    // Asked when the window is closed (the window manager's close or the
    // close button, which goes the same way): true lets it close. With unsaved
    // changes asks: 是 saves (and stays open if that fails), 否 discards,
    // closing the question keeps the editor open.
    bool ConfirmClose();

    bool IsSelectMode() const;
    int CurrentCategory() const { return categoryBar.GetHighLightButton(); }
    int CurrentSubCategory() const { return subCategoryBar.GetHighLightButton(); }

    UiFestivalList& List() { return festivalList; }
    UiButtonBar& CategoryBar() { return categoryBar; }
    UiButtonBar& SubCategoryBar() { return subCategoryBar; }
    UiToolbar_Text& Toolbar() { return toolbar; }
    editor::UiCloseButton& CloseButton() { return closeButton; }
    FestivalItemCollection* Collection() const { return collection.get(); }

private:
    UiFestivalList festivalList;
    UiButtonBar categoryBar;
    UiButtonBar subCategoryBar;
    UiToolbar_Text toolbar;
    editor::UiCloseButton closeButton;
    std::unique_ptr<FestivalItemCollection> collection;
    class KvMessageLoop* guardedLoop_ = nullptr;
};
