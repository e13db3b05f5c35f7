// The controls gallery: every control of the framework on three screens
// (controls, list, dialogs), for people to try and for snapshot tests.
#pragma once
#include <string>
#include <vector>

#include "platform/kv/ImagingHelper.h"
#include "platform/kv/UiStatic.h"
#include "platform/kv/controls/CKvWnd.h"
#include "platform/kv/controls/IItemCollection.h"
#include "platform/kv/controls/UiButton.h"
#include "platform/kv/controls/UiButtonBar.h"
#include "platform/kv/controls/UiCustomList.h"
#include "platform/kv/controls/UiSingleLineEdit.h"
#include "platform/kv/controls/UiToolbar_Text.h"
#include "platform/kv/controls/app/CKvApp.h"

namespace kv::gallery {

// Control ids.
enum : UINT {
    kScreenBar = 101,
    kSubBar = 102,
    kList = 103,
    kToolbar = 104,
    kTypeButton = 110,
    kNameEdit = 111,
    kDetailEdit = 112,
    kNoteEdit = 113,
    kDateButton = 114,
    kYearTick = 115,
    kPrimary = 116,
    kSecondary = 117,
    kDisabled = 118,
    kDialogFirst = 130,  // dialog buttons 130..138
};

// A tick box: glyph 547 and the button's text.
class GalleryCheck : public UiButton {
public:
    bool ticked = false;
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
};

// A strip showing control glyphs, the list images and KvDrawText.
class GlyphStrip : public UiWin {
public:
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;

private:
    ImageContainer images_;
};

// Rows of festival-like sample data.
class GalleryCollection : public IItemCollection {
public:
    explicit GalleryCollection(int rows);
    ImagingHelper* GetItemImage(int index) override;
    ImagingHelper* GetItemImage2(int index) override;
    CKvStringW GetItemTitle(int index) override;
    CKvStringW GetItemText(int index) override;
    CKvStringW GetItemDateText(int index) override;
    int GetItemCount() override { return static_cast<int>(rows_.size()); }
    void SetItemMarked(int index, int value) override;
    int IsItemMarked(int index) override;
    void DeleteItem(int index) override;
    void AddRow();

private:
    struct Row {
        int serial;
        bool marked = false;
    };
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(rows_.size()); }
    std::vector<Row> rows_;
    int nextSerial_ = 0;
    ImageContainer images_;
};

// A modal full-screen window with its own date button (a picker inside a
// modal window) and a toolbar that ends it.
class GallerySubWindow : public CKvWndEx {
public:
    const char16_t* GetWindowClassName() override { return u"GallerySubWindow"; }
    int OnInitDialog() override;
    LRESULT OnControlCommand(WPARAM wParam, LPARAM lParam) override;
    std::u16string chosen;

private:
    UiStatic caption_;
    UiButton date_;
    UiToolbar_Text toolbar_;
};

class GalleryWindow : public CKvWndEx {
public:
    explicit GalleryWindow(int rows = 24);
    ~GalleryWindow() override;

    const char16_t* GetWindowClassName() override { return u"GalleryWindow"; }
    int OnInitDialog() override;
    LRESULT OnControlCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT KvDefWndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void ShowScreen(int screen);
    UiCustomList& List() { return list_; }
    GalleryCollection& Collection() { return collection_; }

private:
    void SetStatus(const std::u16string& text);
    void PickDate(int mode);
    void ToggleSelectMode();

    int screen_ = 0;
    GalleryCollection collection_;
    UiButtonBar screens_;
    UiToolbar_Text toolbar_;
    UiStatic status_;
    // Screen 0: controls.
    UiButtonBar sub_;
    UiStatic typeCaption_, dateCaption_;
    UiButton type_, date_, primary_, secondary_, disabled_;
    UiSingleLineEdit name_, detail_, note_;
    GalleryCheck yearTick_;
    GlyphStrip glyphs_;
    // Screen 1: list.
    UiCustomList list_;
    // Screen 2: dialogs.
    UiButton dialogs_[9];
    int pickedYear_ = 2026, pickedMonth_ = 12, pickedDay_ = 13;
};

class GalleryApp : public CKvApp {
public:
    int Init() override;
    GalleryWindow* window = nullptr;
    int rows = 24;
    int screen = 0;
};

}  // namespace kv::gallery
