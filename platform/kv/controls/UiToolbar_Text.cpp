#include "platform/kv/controls/UiToolbar_Text.h"

#include "platform/kv/controls/KvControlCommand.h"
#include "platform/kv/controls/KvLook.h"

UiToolbar_Text::UiToolbar_Text() : row_(kButtons) {}
UiToolbar_Text::~UiToolbar_Text() = default;

BOOL UiToolbar_Text::SetButton(int index, bool shown, bool enabled, const char16_t* text) {
    const bool ok = row_.Set(index, shown, enabled, text ? text : u"");
    if (ok) Invalidate();
    return ok ? TRUE : FALSE;
}

BOOL UiToolbar_Text::SetButtonText(int index, const char16_t* text) {
    const bool ok = row_.SetText(index, text ? text : u"");
    if (ok) Invalidate();
    return ok ? TRUE : FALSE;
}

const char16_t* UiToolbar_Text::GetButtonText(int index) const {
    const kvctl::RowButton* b = row_.At(index);
    return b ? b->text.c_str() : u"";
}

bool UiToolbar_Text::IsButtonShown(int index) const {
    const kvctl::RowButton* b = row_.At(index);
    return b && b->shown;
}

bool UiToolbar_Text::IsButtonEnabled(int index) const {
    const kvctl::RowButton* b = row_.At(index);
    return b && b->enabled;
}

const char16_t* UiToolbar_Text::GetDumpText() const {
    // "选择|新建|保存": each slot's text, "-" for a hidden one, "(x)" disabled.
    dump_.clear();
    for (int i = 0; i < kButtons; ++i) {
        const kvctl::RowButton* b = row_.At(i);
        if (i) dump_ += u'|';
        if (!b->shown) dump_ += u'-';
        else if (!b->enabled) dump_ += u"(" + b->text + u")";
        else dump_ += b->text;
    }
    return dump_.c_str();
}

int UiToolbar_Text::OnLButtonDown(UINT, int x, int) {
    KvDropEditFocus();
    pressed_ = row_.TappableAt(x, GetWidth());
    if (pressed_ >= 0) Invalidate();
    return 1;
}

int UiToolbar_Text::OnLButtonDblClk(UINT flags, int x, int y) { return OnLButtonDown(flags, x, y); }

int UiToolbar_Text::OnMouseMove(UINT, int x, int y) {
    if (pressed_ < 0) return 1;
    if (y < 0 || y >= GetHeight() || row_.SlotAt(x, GetWidth()) != pressed_) {
        pressed_ = -1;
        Invalidate();
    }
    return 1;
}

int UiToolbar_Text::OnLButtonUp(UINT, int x, int y) {
    const int index = pressed_;
    pressed_ = -1;
    if (index < 0) return 1;
    Invalidate();
    if (y < 0 || y >= GetHeight() || row_.TappableAt(x, GetWidth()) != index) return 1;
    KvSendControlCommand(this, index);
    return 1;
}

void UiToolbar_Text::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    if (!hdc || !rcWin) return;
    const RECT r = *rcWin;
    const int width = r.right - r.left;
    hdc->FillRect(r, kvlook::Card());
    hdc->FillRect(RECT{r.left, r.top, r.right, r.top + 1}, kvlook::Separator());
    for (int i = 0; i < kButtons; ++i) {
        const kvctl::RowButton* b = row_.At(i);
        if (!b->shown) continue;
        int left, w;
        row_.SlotRect(i, width, &left, &w);
        RECT pill{r.left + left + 10, r.top + 11, r.left + left + w - 10, r.bottom - 11};
        if (i == pressed_) hdc->FillRoundRect(pill, kvlook::kRadius, kvlook::Pressed());
        kvlook::Text(hdc, b->text, pill, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS,
                     b->enabled ? kvlook::Accent() : kvlook::DisabledText(), kvlook::kTextSize, FW_BOLD);
    }
}

void UiToolbar_Text::OnTouchCancel() {
    if (pressed_ < 0) return;
    pressed_ = -1;
    Invalidate();
}
