/*
 * Draws and edits a one-line text field whose text, caret and character limit live in an
 * EditTextModel. This class turns taps, keys and text input into calls on that model and paints
 * the result. Pixel positions come from Pango layouts built fresh from the model's UTF-16 text,
 * mapped to and from it through UTF-8 byte offsets. After every change, KeepCaretVisible adjusts
 * scrollX_, the horizontal scroll that PaintWin subtracts when it draws the text and the caret.
 * refused_ records whether the last insert was cut by the limit and colours the underline and the
 * counter.
 */
#include "platform/kv/controls/UiSingleLineEdit.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/kv/FontHelper.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/base/KvText.h"
#include "platform/kv/controls/KvLook.h"

namespace {

constexpr int kInnerPad = 10;  // px between the input area's edges and the text

// UTF-8 byte offset of UTF-16 offset `unit` of `text`.
int Utf8Offset(const std::u16string& text, size_t unit) {
    // Converts only the first `unit` code units and measures the bytes; for example, u"a中" with
    // unit 2 gives 1 + 3 = 4.
    return static_cast<int>(kv::text::ToUtf8(std::u16string_view(text).substr(0, unit)).size());
}

// Returns a new layout that the caller must g_object_unref. The UTF-8 text is handed back through
// `utf8` so the caller can map Pango's byte indexes back to UTF-16 units.
PangoLayout* Layout(const std::u16string& text, int size, std::string* utf8) {
    *utf8 = kv::text::ToUtf8(text);
    PangoLayout* layout = pango_layout_new(kv::SharedPangoContext());
    pango_layout_set_font_description(layout, static_cast<KvFont*>(kv::look::Font(size))->Description());
    pango_layout_set_text(layout, utf8->data(), static_cast<int>(utf8->size()));
    return layout;
}

}  // namespace

UiSingleLineEdit::UiSingleLineEdit() = default;

UiSingleLineEdit::~UiSingleLineEdit() {
    // The focus is held as a pointer to this control, so it is released before the object goes
    // away.
    if (HasFocus()) KvSetFocus(nullptr);
}

void UiSingleLineEdit::SetText(const char16_t* text) {
    // Null clears the field. The scroll returns to 0, and KeepCaretVisible then scrolls again only
    // as far as the model's caret needs.
    model_.SetText(text ? text : u"");
    scrollX_ = 0;
    KeepCaretVisible();
    Invalidate();
}

void UiSingleLineEdit::SetMaxChars(int count) { model_.SetMaxChars(count); }

void UiSingleLineEdit::SetTip2(const char16_t* tip, bool inside) {
    tip_ = tip ? tip : u"";
    tipInside_ = inside;
    Invalidate();
}

bool UiSingleLineEdit::IsTipShownAsPlaceholder() const {
    // Example: SetTip2(u"名称", false) together with SetLeftInvalid(80) makes the tip a caption, so
    // this returns false; with no left zone, the same tip becomes a placeholder.
    return !tip_.empty() && (tipInside_ || leftInvalid_ <= 0);
}

void UiSingleLineEdit::SetLeftInvalid(int width) {
    leftInvalid_ = std::max(0, width);
    Invalidate();
}

void UiSingleLineEdit::SetTextSize(int height) {
    // A non-positive height falls back to 22, the default.
    textSize_ = height > 0 ? height : 22;
    Invalidate();
}

void UiSingleLineEdit::SetTextColor(COLORREF color) {
    hasTextColor_ = true;
    textColor_ = color;
    Invalidate();
}

bool UiSingleLineEdit::HasFocus() const { return KvGetFocus() == this; }

void UiSingleLineEdit::SetFocus(bool focus) {
    // A disabled field never takes the focus. Giving the focus up clears it only when this field
    // holds it, so another control's focus is left alone.
    if (focus && IsEnabled()) KvSetFocus(this);
    else if (!focus && HasFocus()) KvSetFocus(nullptr);
}

void UiSingleLineEdit::OnFocus(bool) { Invalidate(); }

RECT UiSingleLineEdit::InputRect() const {
    // Without a left zone the text keeps the rows' usual margin.
    const int left = leftInvalid_ > 0 ? leftInvalid_ + kInnerPad : kv::look::kPad;
    // The right edge is kept at or after the left, so the width is never negative. Example: a
    // field 480 px wide with a left zone of 80 gives left 90 and right 470.
    return RECT{left, 0, std::max(left, GetWidth() - kInnerPad), GetHeight()};
}

int UiSingleLineEdit::CaretX(size_t unit) const {
    std::string utf8;
    PangoLayout* layout = Layout(model_.Text(), textSize_, &utf8);
    PangoRectangle pos;
    // Pango gives x in its own units, which are divided down to pixels. A new layout is built on
    // every call, so each measurement shapes the whole text again.
    pango_layout_index_to_pos(layout, Utf8Offset(model_.Text(), unit), &pos);
    g_object_unref(layout);
    return pos.x / PANGO_SCALE;
}

size_t UiSingleLineEdit::UnitAtX(int x) const {
    std::string utf8;
    PangoLayout* layout = Layout(model_.Text(), textSize_, &utf8);
    int index = 0, trailing = 0;
    // Only x matters on a single line. `trailing` is non-zero when x falls past the middle of a
    // character; the caret then moves to the model's next boundary, so a cluster is never split.
    pango_layout_xy_to_index(layout, x * PANGO_SCALE, 0, &index, &trailing);
    g_object_unref(layout);
    index = std::clamp(index, 0, static_cast<int>(utf8.size()));
    // The byte prefix is converted back to UTF-16 to count units.
    size_t unit = kv::text::FromUtf8(std::string_view(utf8).substr(0, index)).size();
    if (trailing > 0) unit = model_.NextBoundary(unit);
    return unit;
}

void UiSingleLineEdit::KeepCaretVisible() {
    const RECT in = InputRect();
    const int width = in.right - in.left;
    // A field with no width yet has nothing to scroll.
    if (width <= 0) return;
    const int cx = CaretX(model_.Caret());
    // The 2 px leave room for the 2 px caret. Example: width 380, caret at 500 and scroll 0: 500 >
    // 378, so scrollX_ becomes 122 and the caret lands at 378.
    if (cx - scrollX_ > width - 2) scrollX_ = cx - width + 2;
    if (cx - scrollX_ < 0) scrollX_ = cx;
    // Never leave empty room at the right while text is scrolled out.
    const int full = CaretX(model_.Text().size());
    // Example: text 300 px wide, scroll 50 and width 380: the end sits at 250 < 378, so the scroll
    // returns to max(0, -78) = 0.
    if (full - scrollX_ < width - 2) scrollX_ = std::max(0, full - width + 2);
}

void UiSingleLineEdit::Changed() {
    KeepCaretVisible();
    Invalidate();
}

int UiSingleLineEdit::OnLButtonDown(UINT, int x, int) {
    if (!IsEnabled()) return 0;
    SetFocus(true);
    const RECT in = InputRect();
    // A tap in the left zone clamps to the start of the text. Adding the scroll turns the window x
    // into text coordinates.
    model_.SetCaret(UnitAtX(std::max(0, x - static_cast<int>(in.left)) + scrollX_));
    Changed();
    return 1;
}

// A double tap acts as a single tap; there is no word selection.
int UiSingleLineEdit::OnLButtonDblClk(UINT flags, int x, int y) { return OnLButtonDown(flags, x, y); }

int UiSingleLineEdit::OnLButtonUp(UINT, int, int) { return 1; }

int UiSingleLineEdit::OnKeyDown(UINT key) {
    if (!IsEnabled()) return 0;
    switch (key) {
        // Only the deletions clear refused_. Caret moves keep the red state until the next edit.
        case kKeyBackspace: refused_ = false; model_.Backspace(); break;
        case kKeyDelete: refused_ = false; model_.DeleteForward(); break;
        case kKeyLeft: model_.MoveLeft(); break;
        case kKeyRight: model_.MoveRight(); break;
        case kKeyHome: model_.MoveHome(); break;
        case kKeyEnd: model_.MoveEnd(); break;
        case kKeyReturn:
        case kKeyKpEnter:
        case kKeyEscape:
            // Editing ends; the window decides what the key means further.
            SetFocus(false);
            // Returning 0 lets the window handle these keys too. Tab and every other unlisted key
            // also return 0 and leave the model untouched.
            return 0;
        default: return 0;
    }
    Changed();
    return 1;
}

int UiSingleLineEdit::OnChar(const char16_t* text) {
    if (!IsEnabled() || !text) return 0;
    const size_t wanted = std::u16string_view(text).size();
    // Insert's result is compared with the number of units given; a smaller result means the limit
    // cut or dropped the input.
    refused_ = model_.Insert(text) < wanted;
    Changed();
    return 1;
}

void UiSingleLineEdit::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    if (!hdc || !rcWin) return;
    const RECT r = *rcWin;
    const bool enabled = IsEnabled();
    const bool focused = HasFocus() && enabled;
    hdc->FillRect(r, enabled ? kv::look::Card() : RGB(238, 239, 241));
    // The bottom separator starts at the rows' margin when a caption zone exists, and at the
    // field's edge otherwise.
    hdc->FillRect(RECT{r.left + (leftInvalid_ > 0 ? kv::look::kPad : 0), r.bottom - 1, r.right, r.bottom},
                  kv::look::Separator());

    // Caption in the left zone.
    if (leftInvalid_ > 0 && !tipInside_ && !tip_.empty())
        kv::look::Text(hdc, tip_, RECT{r.left + kv::look::kPad, r.top, r.left + leftInvalid_, r.bottom},
                     DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS,
                     enabled ? kv::look::Text() : kv::look::DisabledText());

    const RECT in = InputRect();
    const RECT area{r.left + in.left, r.top, r.left + in.right, r.bottom};
    const COLORREF kRefused = RGB(220, 56, 56);
    if (focused)
        hdc->FillRect(RECT{area.left - 4, r.bottom - 2, area.right + 4, r.bottom}, refused_ ? kRefused : kv::look::Accent());
    // A field narrower than its pads draws no text, placeholder or caret.
    if (area.right <= area.left) return;

    const COLORREF color = !enabled ? kv::look::DisabledText() : hasTextColor_ ? textColor_ : kv::look::Text();
    if (model_.Text().empty()) {
        // The tip shown as a placeholder takes precedence. placeholder_ shows only when the tip is
        // a caption and the field is enabled.
        if (IsTipShownAsPlaceholder())
            kv::look::Text(hdc, tip_, area, DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS, RGB(168, 171, 177),
                         textSize_);
        else if (!placeholder_.empty() && enabled)
            kv::look::Text(hdc, placeholder_, area, DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS, RGB(168, 171, 177),
                         kv::look::kSmallTextSize);
    } else {
        hdc->PushClip(area);
        // The far right edge keeps long text from being clipped or ellipsized by the rectangle, so
        // only the clip to the input area cuts it. The left shift applies the scroll.
        RECT text{area.left - scrollX_, area.top, area.right + 100000, area.bottom};
        kv::look::Text(hdc, model_.Text(), text, DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, color, textSize_);
        hdc->PopClip();
    }
    if (focused) {
        const int cx = area.left + CaretX(model_.Caret()) - scrollX_;
        const int h = textSize_ + 4;
        // The caret is textSize_ + 4 px high and centred vertically; for example, a 51 px row with
        // size 22 gives h 26 and top 12.
        const int top = r.top + (r.bottom - r.top - h) / 2;
        hdc->FillRect(RECT{cx, top, cx + 2, top + h}, kv::look::Accent());
        // Characters used of the limit, at the right edge.
        if (model_.MaxChars() > 0) {
            // The counter shows CharCount, which counts characters rather than UTF-16 units. It
            // sits in the bottom-right 84 x 17 px of the field.
            const std::u16string count = kv::text::Format(refused_ ? u"已满 %d/%d" : u"%d/%d",
                                                        {model_.CharCount(), model_.MaxChars()});
            kv::look::Text(hdc, count, RECT{r.right - 90, r.bottom - 20, r.right - 6, r.bottom - 3},
                         DT_RIGHT | DT_SINGLELINE, refused_ ? kRefused : kv::look::SecondaryText(), 13);
        }
    }
}
