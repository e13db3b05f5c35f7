// Ui_FestivalEdit: the modal, full-screen window in which one festival is
// entered (EditNew) or changed (EditExisting).
//
//   y = 0      节日类型 [type button 101]          (type menu; new festivals only)
//   y = 66     名称     [name field 104]           at most 6 characters
//   y = 132    详情     [detail field 105]         at most 40 characters
//   y = 198    日期     [date button 102] [103 ☐ 使用年份]
//   y = H - 70 toolbar 108: 取消 | | 完成
//
// The controls show and change a working copy of the record; the record
// itself (`target`) is written only by CommitRecord after 完成 with valid
// input, so 取消 leaves it as it was.
#pragma once
#include "editor/UiCheckButton.h"
#include "festivals/FestivalRecord.h"
#include "platform/kv/UiStatic.h"
#include "platform/kv/controls/CKvWnd.h"
#include "platform/kv/controls/UiButton.h"
#include "platform/kv/controls/UiSingleLineEdit.h"
#include "platform/kv/controls/UiToolbar_Text.h"

class Ui_FestivalEdit : public CKvWndEx {
public:
    static constexpr UINT kTypeButtonId = 101;
    static constexpr UINT kDateButtonId = 102;
    static constexpr UINT kYearTickId = 103;
    static constexpr UINT kNameFieldId = 104;
    static constexpr UINT kDetailFieldId = 105;
    static constexpr UINT kToolbarId = 108;

    Ui_FestivalEdit();
    ~Ui_FestivalEdit() override;

    const char16_t* GetWindowClassName() override { return u"Ui_FestivalEdit"; }
    int OnInitDialog() override;
    LRESULT OnControlCommand(WPARAM wParam, LPARAM lParam) override;
    // Tab moves between the name and the detail field, Return is 完成,
    // Escape is 取消.
    int OnKeyDown(UINT key) override;

    // Runs the window over `record` (a new record carries only its kind and,
    // for reminders, its reminder kind). Returns 1 after 完成 with valid
    // input (the record has been written), 2 after 取消, 0 when the program
    // was closed meanwhile.
    int EditNew(FestivalRecord* record, HWND owner);
    int EditExisting(FestivalRecord* record, HWND owner);

    // Shows the working copy in the controls and repaints.
    void UpdateControls();
    // Checks the input (a notice for the first missing part, then 0) and
    // writes the record (1).
    int CommitRecord();
    // The type menu and the date picker (the taps on 101 and 102).
    void ChooseType();
    void ChooseDate();
    // The date text again, with or without its year as the tick box says.
    void ShowDateForTick();

    const FestivalRecord& Working() const { return working; }
    UiButton& TypeButton() { return typeButton; }
    UiSingleLineEdit& NameField() { return nameField; }
    UiSingleLineEdit& DetailField() { return detailField; }
    UiButton& DateButton() { return dateButton; }
    UiCheckButton& YearTick() { return yearTick; }
    UiToolbar_Text& Toolbar() { return toolbar; }

private:
    int Run(FestivalRecord* record, HWND owner, const char16_t* title, bool typeChangeable);
    void ShowNotice(const char16_t* text);

    UiStatic typeCaption;
    UiButton typeButton;
    UiSingleLineEdit nameField;
    UiSingleLineEdit detailField;
    UiStatic dateCaption;
    UiButton dateButton;
    UiCheckButton yearTick;
    UiToolbar_Text toolbar;
    FestivalRecord* target = nullptr;
    FestivalRecord working;
};
