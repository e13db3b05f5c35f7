/*
 * Collects a menu's title, items and an optional user button, then shows them as a modal card.
 * KvTrackPopupMenu builds a full-screen KvPopupMenuWindow over the menu and runs a nested loop
 * until it ends. The window lays out a centred card with a title band, an item list that scrolls
 * when too tall, and a button row. PartAt maps points to those parts, and the three pointer
 * handlers share press and drag state. Ending the loop yields the chosen item's id, or 0 for a tap
 * outside the card or on the button.
 */
#include "platform/kv/KvPopupMenu.h"

#include <algorithm>

#include "platform/kv/KvDC.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/KvTheme.h"

namespace {
constexpr int kMargin = 24;     // card to screen sides
constexpr int kPadding = 22;    // text to card sides
constexpr int kItemHeight = kv::kRowHeight;
// Pixels a press must move before it becomes a scroll drag.
constexpr int kDragSlop = 10;
}  // namespace

void KvPopupMenu::SetMenuTitle(const char16_t* title, ImagingHelper* icon) {
    title_ = title ? title : u"";
    titleIcon_ = icon;
}

BOOL KvPopupMenu::AppendMenuItem(UINT id, const char16_t* text, UINT flags) {
    items_.push_back(Item{id, text ? text : u"", flags});
    return TRUE;
}

// Icons are ignored; only the text is kept.
int KvPopupMenu::AddUserButton(const char16_t* text, ImagingHelper*, ImagingHelper*) {
    userButton_ = text ? text : u"";
    return 0;
}

int KvPopupMenu::KvTrackPopupMenu(HWND, UINT, const char16_t*, int) {
    // With no current loop there is no menu, and the result is 0.
    if (!KvMessageLoop::Current()) return 0;
    // The window holds a reference to this menu and lives on the stack only while the nested loop
    // runs.
    KvPopupMenuWindow window(*this);
    return window.Track();
}

KvPopupMenuWindow::KvPopupMenuWindow(const KvPopupMenu& menu) : menu_(menu) {
    KvMessageLoop* loop = KvMessageLoop::Current();
    const int sw = loop->Width(), sh = loop->Height();
    SetPos(0, 0, sw, sh);
    SetModal(true);
    listHeight_ = kItemHeight * static_cast<int>(menu_.Items().size());
    const int title = menu_.Title().empty() ? 0 : kv::kTitleHeight;
    const int button = menu_.UserButton().empty() ? 0 : kv::kButtonRowHeight;
    // The list may take the screen height less both margins, the title and the button row, but
    // never less than one row. Taller lists scroll.
    const int maxList = std::max(kItemHeight, sh - 2 * kMargin - title - button);
    const int h = title + std::min(listHeight_, maxList) + button;
    const int top = (sh - h) / 2;
    card_ = RECT{kMargin, top, sw - kMargin, top + h};
    // Tree dump: "title: item | item | [button]".
    dump_ = menu_.Title() + u":";
    for (size_t i = 0; i < menu_.Items().size(); ++i) dump_ += (i ? u" | " : u" ") + menu_.Items()[i].text;
    if (!menu_.UserButton().empty()) dump_ += u" [" + menu_.UserButton() + u"]";
}

int KvPopupMenuWindow::Track() {
    OpenWindow();
    int r = KvMessageLoop::Current()->RunModal(&state_);
    CloseWindow();
    return r;
}

RECT KvPopupMenuWindow::ListRect() const {
    const int title = menu_.Title().empty() ? 0 : kv::kTitleHeight;
    const int button = menu_.UserButton().empty() ? 0 : kv::kButtonRowHeight;
    return RECT{card_.left, card_.top + title, card_.right, card_.bottom - button};
}

RECT KvPopupMenuWindow::ItemRect(int index) const {
    RECT list = ListRect();
    // Rows are shifted up by scroll_ and clipped to the list, so a row scrolled out of view gives
    // an empty rect.
    RECT r{list.left, list.top + index * kItemHeight - scroll_, list.right, 0};
    r.bottom = r.top + kItemHeight;
    return IntersectRects(r, list);
}

RECT KvPopupMenuWindow::UserButtonRect() const {
    if (menu_.UserButton().empty()) return RECT{0, 0, 0, 0};
    return RECT{card_.left, card_.bottom - kv::kButtonRowHeight, card_.right, card_.bottom};
}

int KvPopupMenuWindow::PartAt(int x, int y) const {
    POINT p{x, y};
    if (!PtInRect(&card_, p)) return Outside;
    RECT b = UserButtonRect();
    if (PtInRect(&b, p)) return Button;
    RECT list = ListRect();
    if (!PtInRect(&list, p)) return None;  // the title
    // Rows are found by adding the scroll offset. A point 10 px into the list with scroll_ of two
    // rows gives index 2. Anything past the last item is None.
    int index = (y - list.top + scroll_) / kItemHeight;
    return index >= 0 && index < static_cast<int>(menu_.Items().size()) ? index : None;
}

void KvPopupMenuWindow::PaintWin(HDC hdc, const RECT* rcWin, const RECT*) {
    KvPaintDialogBackdrop(hdc, *rcWin);
    KvPaintCard(hdc, card_);
    SetBkMode(hdc, TRANSPARENT);
    const COLORREF line = KvGetThemeColor(4);
    if (!menu_.Title().empty()) {
        RECT t{card_.left + kPadding, card_.top, card_.right - kPadding, card_.top + kv::kTitleHeight};
        if (ImagingHelper* icon = menu_.TitleIcon(); icon && icon->IsLoaded()) {
            RECT ir{t.left, t.top + 14, t.left + 32, t.top + 46};
            icon->Draw(hdc, &ir, true, false);
            t.left += 40;
        }
        HFONT f = FontHelper::GetFont(24, FW_BOLD);
        HFONT old = SelectObject(hdc, f);
        SetTextColor(hdc, KvGetThemeColor(2));
        DrawText(hdc, menu_.Title().c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS);
        SelectObject(hdc, old);
        DeleteObject(f);
        hdc->DrawLine(card_.left, t.bottom - 1, card_.right, t.bottom - 1, line);
    }
    RECT list = ListRect();
    hdc->PushClip(list);
    HFONT f = FontHelper::GetFont(22, FW_NORMAL);
    HFONT old = SelectObject(hdc, f);
    for (int i = 0; i < static_cast<int>(menu_.Items().size()); ++i) {
        RECT row{list.left, list.top + i * kItemHeight - scroll_, list.right, 0};
        row.bottom = row.top + kItemHeight;
        // Rows wholly outside the list are skipped. Rows partly inside are clipped by the PushClip
        // above.
        if (row.bottom <= list.top || row.top >= list.bottom) continue;
        const auto& item = menu_.Items()[i];
        // The press highlight is hidden once the press turns into a drag.
        if (i == pressed_ && !dragging_) hdc->FillRect(row, KvGetThemeColor(5));
        if (i > 0) hdc->DrawLine(row.left + kPadding, row.top, row.right - kPadding, row.top, line);
        RECT tr{row.left + kPadding, row.top, row.right - kPadding, row.bottom};
        SetTextColor(hdc, (item.flags & KVMF_GRAYED) ? KvGetThemeColor(3) : KvGetThemeColor(2));
        DrawText(hdc, item.text.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS);
    }
    SelectObject(hdc, old);
    DeleteObject(f);
    if (listHeight_ > list.bottom - list.top) {
        // Scroll position bar at the right edge.
        int visible = list.bottom - list.top;
        // Bar height is proportional to the visible share, with a minimum of 24. With visible 400
        // and listHeight_ 800 the bar is 200 tall, and barY moves from the list top (scroll_ 0) to
        // 200 below it (scroll_ 400).
        int barH = std::max(24, visible * visible / listHeight_);
        int barY = list.top + (visible - barH) * scroll_ / std::max(1, listHeight_ - visible);
        hdc->FillRoundRect(RECT{list.right - 6, barY, list.right - 2, barY + barH}, 2, KvGetThemeColor(3), 0.6);
    }
    hdc->PopClip();
    if (!menu_.UserButton().empty()) {
        RECT b = UserButtonRect();
        hdc->DrawLine(card_.left, b.top, card_.right, b.top, line);
        if (pressed_ == Button) {
            hdc->PushClip(b);
            // The fill reaches one radius above the button and is clipped to it, so only the
            // bottom corners are rounded, matching the card.
            hdc->FillRoundRect(RECT{b.left, b.top - kv::kCardRadius, b.right, b.bottom}, kv::kCardRadius,
                               KvGetThemeColor(5));
            hdc->PopClip();
        }
        HFONT bf = FontHelper::GetFont(22, FW_BOLD);
        HFONT bo = SelectObject(hdc, bf);
        SetTextColor(hdc, KvGetThemeColor(1));
        DrawText(hdc, menu_.UserButton().c_str(), -1, &b, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        SelectObject(hdc, bo);
        DeleteObject(bf);
    }
}

int KvPopupMenuWindow::OnLButtonDown(UINT, int x, int y) {
    pressed_ = PartAt(x, y);
    pressY_ = y;
    // The scroll at the press is kept so the drag is measured from there.
    pressScroll_ = scroll_;
    dragging_ = false;
    Invalidate();
    return 1;
}

int KvPopupMenuWindow::OnMouseMove(UINT, int, int y) {
    RECT list = ListRect();
    const int maxScroll = std::max(0, listHeight_ - static_cast<int>(list.bottom - list.top));
    // Dragging starts only from a press on an item, only when the list overflows, and only past
    // the slop. After that it continues until release.
    if (pressed_ >= 0 && maxScroll > 0 && (dragging_ || std::abs(y - pressY_) > kDragSlop)) {
        dragging_ = true;
        // The list moves with the finger. Dragging up 50 px from scroll 0 gives 50, clamped to [0,
        // maxScroll].
        scroll_ = std::clamp(pressScroll_ - (y - pressY_), 0, maxScroll);
        Invalidate();
    }
    return 1;
}

int KvPopupMenuWindow::OnLButtonUp(UINT, int x, int y) {
    const int part = PartAt(x, y);
    const int pressed = pressed_;
    const bool dragged = dragging_;
    pressed_ = None;
    dragging_ = false;
    Invalidate();
    // A tap counts only when released on the part it was pressed on, without a drag.
    if (dragged || part != pressed) return 1;
    if (part == Outside || part == Button) {
        KvEndModal(&state_, 0);
    } else if (part >= 0 && !(menu_.Items()[part].flags & KVMF_GRAYED)) {
        KvEndModal(&state_, static_cast<int>(menu_.Items()[part].id));
    }
    return 1;
}
