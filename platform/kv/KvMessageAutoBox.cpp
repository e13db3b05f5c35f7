/*
 * Shows a modal full-screen notice that closes on its own after a given time or when tapped. The
 * constructor measures the wrapped text once on a scratch 1×1 cairo surface and uses that height
 * to size and centre a card. Run opens the window, arms timer 1 and runs a nested loop on the
 * window's modal state. The timer handler and the tap handler both end that loop the same way,
 * with result 1.
 */
#include "platform/kv/KvMessageAutoBox.h"

#include <algorithm>
#include <string>

#include "platform/kv/KvDC.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/KvTheme.h"

namespace {

class AutoBoxWindow : public KvWindow {
public:
    AutoBoxWindow(const char16_t* text, const char16_t* caption) : text_(text ? text : u""), caption_(caption ? caption : u"") {
        KvMessageLoop* loop = KvMessageLoop::Current();
        SetPos(0, 0, loop->Width(), loop->Height());
        SetModal(true);
        // Measure the wrapped text to size the card.
        const int w = loop->Width() - 2 * 48;
        // A throwaway 1×1 surface exists only to give KvDC a cairo context for DT_CALCRECT
        // measuring; nothing is drawn to the screen here.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(s);
        {
            KvDC dc(cr);
            HFONT f = FontHelper::GetFont(22);
            dc.SelectFont(f);
            // The measuring width is the card width minus 24 px of padding on each side. On a 480
            // px screen that is 480 − 96 = 384 for the card and 336 for the text.
            RECT r{0, 0, w - 2 * 24, 0};
            dc.DrawText(text_.c_str(), -1, &r, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
            // The text block is capped at half the screen height (360 on a 720 px screen), so a
            // very long text cannot push the card off the screen.
            textH_ = std::min<int>(r.bottom, loop->Height() / 2);
            dc.SelectFont(nullptr);
            DeleteObject(f);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        // Card height is 28 px of padding above and below, plus the text, plus a 40 px caption
        // row. For example, 60 px of text with a caption gives 56 + 60 + 40 = 156, so top = (720 −
        // 156) / 2 = 282.
        const int h = 2 * 28 + textH_ + (caption_.empty() ? 0 : 40);
        const int top = (loop->Height() - h) / 2;
        card_ = RECT{48, top, loop->Width() - 48, top + h};
        // The tree dump reads "caption: text", or just the text when there is no caption.
        dump_ = caption_.empty() ? text_ : caption_ + u": " + text_;
    }
    int Run(UINT ms) {
        OpenWindow();
        // Clamped to at least 1 ms, so a zero duration still arms a timer and the notice closes on
        // the next timer turn.
        SetTimer(this, 1, std::max<UINT>(ms, 1), nullptr);
        int r = KvMessageLoop::Current()->RunModal(&state_);
        KillTimer(this, 1);
        CloseWindow();
        return r;
    }
    const char16_t* GetDumpText() const override { return dump_.c_str(); }
    int OnTimer(UINT id) override {
        // Only timer 1, the one Run arms, ends the notice.
        if (id == 1) KvEndModal(&state_, 1);
        return 0;
    }
    int OnLButtonUp(UINT, int, int) override {
        // The window covers the whole screen, so a release anywhere closes the notice early.
        KvEndModal(&state_, 1);
        return 1;
    }
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT*) override {
        KvPaintDialogBackdrop(hdc, *rcWin);
        KvPaintCard(hdc, card_);
        SetBkMode(hdc, TRANSPARENT);
        RECT r{card_.left + 24, card_.top + 28, card_.right - 24, card_.bottom - 28};
        if (!caption_.empty()) {
            HFONT cf = FontHelper::GetFont(22, FW_BOLD);
            HFONT old = SelectObject(hdc, cf);
            SetTextColor(hdc, KvGetThemeColor(2));
            // The caption band runs from 8 px above the text area to 32 px below its top, 40 px in
            // all, which matches the 40 px added to the card height.
            RECT cr{r.left, r.top - 8, r.right, r.top + 32};
            DrawText(hdc, caption_.c_str(), -1, &cr, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_WORD_ELLIPSIS);
            SelectObject(hdc, old);
            DeleteObject(cf);
            r.top += 40;
        }
        HFONT f = FontHelper::GetFont(22);
        HFONT old = SelectObject(hdc, f);
        SetTextColor(hdc, KvGetThemeColor(2));
        DrawText(hdc, text_.c_str(), -1, &r, DT_WORDBREAK | DT_CENTER | DT_VCENTER);
        SelectObject(hdc, old);
        DeleteObject(f);
    }

private:
    std::u16string text_, caption_, dump_;
    RECT card_{};
    int textH_ = 0;
    KvModalState state_;
};

}  // namespace

int KvMessageAutoBoxV2(HWND, const char16_t* text, const char16_t* caption, UINT milliseconds, UINT) {
    // Without a current loop nothing is shown and the function returns 0.
    if (!KvMessageLoop::Current()) return 0;
    AutoBoxWindow box(text, caption);
    box.Run(milliseconds);
    return 1;
}
