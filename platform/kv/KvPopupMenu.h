// KvPopupMenu: a modal list of items under a title, with one user button
// (such as "关闭") below. KvTrackPopupMenu shows it over the whole screen,
// runs a nested loop and returns the identifier of the tapped item; the user
// button, a tap beside the card and a quit request return 0. A list taller
// than the screen scrolls by dragging.
#pragma once
#include <string>
#include <vector>

#include "platform/kv/ImagingHelper.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/KvWindow.h"

// AppendMenuItem flags.
constexpr UINT KVMF_GRAYED = 0x0001;  // shown dimmed, cannot be chosen

class KvPopupMenu {
public:
    KvPopupMenu() = default;
    ~KvPopupMenu() = default;

    // `icon` is drawn left of the title when given (not owned).
    void SetMenuTitle(const char16_t* title, ImagingHelper* icon = nullptr);
    BOOL AppendMenuItem(UINT id, const char16_t* text, UINT flags = 0);
    // The button below the list; pictures are optional (not owned). Returns
    // its index (only one button is kept; a second call replaces it).
    int AddUserButton(const char16_t* text, ImagingHelper* normal = nullptr, ImagingHelper* pressed = nullptr);
    // Shows the menu modally above `parent` (may be null). `flags`, `text`
    // and `mode` are accepted and unused. Returns the chosen identifier or 0.
    int KvTrackPopupMenu(HWND parent, UINT flags, const char16_t* text, int mode);


    struct Item {
        UINT id;
        std::u16string text;
        UINT flags;
    };
    const std::vector<Item>& Items() const { return items_; }
    const std::u16string& Title() const { return title_; }
    const std::u16string& UserButton() const { return userButton_; }
    ImagingHelper* TitleIcon() const { return titleIcon_; }

private:
    std::u16string title_;
    ImagingHelper* titleIcon_ = nullptr;
    std::vector<Item> items_;
    std::u16string userButton_;
};

// The window KvTrackPopupMenu shows (tests find it on top of the screen).
class KvPopupMenuWindow : public KvWindow {
public:
    explicit KvPopupMenuWindow(const KvPopupMenu& menu);
    // Runs the nested loop; returns the chosen identifier or 0.
    int Track();

    // Screen rectangles of item `index` (as currently scrolled) and of the
    // user button; empty when not visible.
    RECT ItemRect(int index) const;
    RECT UserButtonRect() const;
    RECT CardRect() const { return card_; }

    const char16_t* GetDumpText() const override { return dump_.c_str(); }
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;

private:
    enum Part { None = -3, Outside = -2, Button = -1 };  // >= 0: an item index
    int PartAt(int x, int y) const;
    RECT ListRect() const;
    const KvPopupMenu& menu_;
    KvModalState state_;
    RECT card_{};
    int listHeight_ = 0;   // full height of all items
    int scroll_ = 0;       // pixels scrolled down
    int pressed_ = None;
    int pressY_ = 0;
    int pressScroll_ = 0;
    bool dragging_ = false;
    std::u16string dump_;
};
