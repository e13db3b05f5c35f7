/*
 * Paints a row of three text buttons and writes their state as a one-line dump. The button state
 * and slot geometry both come from the row_ that UiButtonRowBase holds.
 */
#include "platform/kv/controls/UiToolbar_Text.h"

#include "platform/kv/controls/KvLook.h"

UiToolbar_Text::UiToolbar_Text() : UiButtonRowBase(kButtons) {}
UiToolbar_Text::~UiToolbar_Text() = default;

const char16_t* UiToolbar_Text::GetDumpText() const {
    // "选择|新建|保存": each slot's text, "-" for a hidden one, "(x)" disabled.
    dump_.clear();
    for (int i = 0; i < kButtons; ++i) {
        const kv::controls::RowButton* b = row_.At(i);
        if (i) dump_ += u'|';
        if (!b->shown) dump_ += u'-';
        else if (!b->enabled) dump_ += u"(" + b->text + u")";
        else dump_ += b->text;
    }
    return dump_.c_str();
}

void UiToolbar_Text::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    if (!hdc || !rcWin) return;
    const RECT r = *rcWin;
    const int width = r.right - r.left;
    hdc->FillRect(r, kv::look::Card());
    hdc->FillRect(RECT{r.left, r.top, r.right, r.top + 1}, kv::look::Separator());
    for (int i = 0; i < kButtons; ++i) {
        const kv::controls::RowButton* b = row_.At(i);
        if (!b->shown) continue;
        int left, w;
        row_.SlotRect(i, width, &left, &w);
        // Each pill is inset 10 px from its slot's sides and 11 px from the top and bottom. Only
        // the pressed slot gets a fill.
        RECT pill{r.left + left + 10, r.top + 11, r.left + left + w - 10, r.bottom - 11};
        if (i == pressed_) hdc->FillRoundRect(pill, kv::look::kRadius, kv::look::Pressed());
        kv::look::Text(hdc, b->text, pill, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS,
                     b->enabled ? kv::look::Accent() : kv::look::DisabledText(), kv::look::kTextSize, FW_BOLD);
    }
}
