/*
 * Shows a full-screen modal message box. The constructor turns the button set into one or two
 * buttons with their results; OnInitDialog centres a card sized to the wrapped text and lays the
 * buttons along its bottom; OnPaint draws the backdrop, card, caption and text. A tap on a button
 * reaches OnControlCommand, which ends the modal loop with that button's result. KvMessageBoxV2
 * creates the window over the work area and notes it to KvDialogScript before DoModal. TapResult
 * presses a button through the same touch path a finger uses.
 */
#include "platform/kv/controls/KvMessageBoxV2.h"

#include "platform/kv/controls/UiSingleLineEdit.h"

#include <algorithm>

#include "platform/kv/KvTheme.h"
#include "platform/kv/controls/KvDialogScript.h"
#include "platform/kv/controls/KvLook.h"

namespace {
constexpr int kCardWidth = 400;
constexpr int kCardPad = 28;
constexpr int kButtonRow = 76;
constexpr UINT kFirstButtonId = 1;
}  // namespace

KvMessageBoxWnd::KvMessageBoxWnd(const char16_t* text, const char16_t* caption, UINT buttons)
    : text_(text ? text : u""), caption_(caption ? caption : u"") {
    ClearBgColor();
    // Buttons run left to right in results_ order, and the button giving 1 is the rightmost or
    // only one in every set.
    switch (buttons) {
        case 2:
            count_ = 2;
            buttons_[0].SetText(u"取消");
            results_[0] = 2;
            buttons_[1].SetText(u"确定");
            results_[1] = 1;
            escapeResult_ = 2;
            break;
        case 3:
            count_ = 2;
            buttons_[0].SetText(u"否");
            results_[0] = 2;
            buttons_[1].SetText(u"是");
            results_[1] = 1;
            escapeResult_ = 0;  // closing a question answers neither
            break;
        default:
            count_ = 1;
            buttons_[0].SetText(u"确定");
            results_[0] = 1;
            break;
    }
}

KvMessageBoxWnd::~KvMessageBoxWnd() = default;

int KvMessageBoxWnd::OnInitDialog() {
    const int w = GetWidth(), h = GetHeight();
    // E.g. a 480 x 800 area with a caption and 60 px of text: the card is 400 wide, the text 344
    // wide, the card height is 28 + 40 + 60 + 20 + 76 = 224, and its top is at 288.
    const int cardW = std::min(kCardWidth, w - 32);
    const int textW = cardW - 2 * kCardPad;
    // The text height is kept between 30 px and the window height less 200, and never drops below
    // 30 even on a short screen.
    const int textH = std::clamp(kv::look::WrappedHeight(text_, textW), 30, std::max(30, h - 200));
    const int captionH = caption_.empty() ? 0 : 40;
    const int cardH = kCardPad + captionH + textH + 20 + kButtonRow;
    card_ = RECT{(w - cardW) / 2, (h - cardH) / 2, (w - cardW) / 2 + cardW, (h - cardH) / 2 + cardH};
    captionRect_ = RECT{card_.left + kCardPad, card_.top + kCardPad - 4, card_.right - kCardPad,
                        card_.top + kCardPad + captionH - 8};
    textRect_ = RECT{card_.left + kCardPad, card_.top + kCardPad + captionH, card_.right - kCardPad,
                     card_.top + kCardPad + captionH + textH};
    const int rowTop = card_.bottom - kButtonRow + 10;
    // Each button gets an equal share of the card width less 12 px margins: 188 px each for two
    // buttons on a 400 px card.
    const int slot = (cardW - 24) / count_;
    for (int i = 0; i < count_; ++i) {
        UiButton& b = buttons_[i];
        b.SetID(kFirstButtonId + i);
        b.SetButtonType(results_[i] == 1 ? UiButton::kTypePrimary : UiButton::kTypeSecondary);
        b.SetPos(card_.left + 12 + i * slot, rowTop, slot, kButtonRow - 20, 0);
        AddUiWin(&b);
    }
    return 1;
}

LRESULT KvMessageBoxWnd::OnControlCommand(WPARAM wParam, LPARAM) {
    // Maps the control id back to a button index; ids outside the buttons are ignored.
    const int i = static_cast<int>(LOWORD(wParam)) - static_cast<int>(kFirstButtonId);
    if (i >= 0 && i < count_) EndModal(results_[i]);
    return 1;
}

void KvMessageBoxWnd::OnPaint(HDC hdc) {
    // Card, caption and text rectangles are kept relative to the window, so painting offsets them
    // by its screen position.
    const RECT screen = GetScreenRect();
    KvPaintDialogBackdrop(hdc, screen);
    KvPaintCard(hdc, RECT{screen.left + card_.left, screen.top + card_.top, screen.left + card_.right,
                          screen.top + card_.bottom});
    if (!caption_.empty())
        kv::look::Text(hdc, caption_,
                     RECT{screen.left + captionRect_.left, screen.top + captionRect_.top,
                          screen.left + captionRect_.right, screen.top + captionRect_.bottom},
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS, kv::look::Text(), kv::look::kTitleTextSize,
                     FW_BOLD);
    RECT text{screen.left + textRect_.left, screen.top + textRect_.top, screen.left + textRect_.right,
              screen.top + textRect_.bottom};
    kv::look::Text(hdc, text_, text, DT_CENTER | DT_WORDBREAK, kv::look::Text());
}

void KvMessageBoxWnd::TapResult(int result) {
    KvMessageLoop* loop = KvMessageLoop::Current();
    for (int i = 0; i < count_; ++i) {
        // With no current message loop, or with no button giving this result, the loop falls
        // through and ends the box directly.
        if (results_[i] != result || !loop) continue;
        const RECT r = buttons_[i].GetScreenRect();
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        loop->TouchDown(x, y);
        loop->TouchUp(x, y);
        return;
    }
    EndModal(result);
}

int KvMessageBoxV2(HWND owner, const char16_t* text, const char16_t* caption, UINT buttons, UINT) {
    KvMessageBoxWnd box(text, caption, buttons);
    const RECT area = KvGetWorkArea();
    // A box that fails to create returns 0 and is never noted to the script.
    if (!box.Create(area, owner, 0, WS_POPUP, 0)) return 0;
    // It is described before DoModal because the window is shown, and scripted answers run, inside
    // the modal loop.
    KvDialogScript::NoteMessageBox(text, static_cast<int>(buttons));
    return box.DoModal(1);
}

int KvMessageBoxWnd::OnKeyDown(UINT key) {
    switch (key) {
        case UiSingleLineEdit::kKeyReturn:
        case UiSingleLineEdit::kKeyKpEnter:
            // Return presses the button giving 1, which every set has; Escape ends the box without
            // any button.
            TapResult(1);
            return 1;
        case UiSingleLineEdit::kKeyEscape:
            EndModal(escapeResult_);
            return 1;
        default: return 0;
    }
}
