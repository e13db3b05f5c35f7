// KvMessageBoxV2: a modal message box over the whole screen: the message on
// a card and a row of buttons. It returns the tapped button's result.
//
// Button sets:
//   1  one acknowledging button "确定" -> 1
//   2  "取消" -> 2, "确定" -> 1
//   3  a yes/no question: "否" -> 2, "是" -> 1
//   any other set behaves as 1 (a box always has a way out).
// `caption` (may be null) is shown above the text, as KvMessageAutoBoxV2
// does; `style` (the last argument, 1 in the programs) is accepted and
// unused. Closing the program meanwhile returns 0. The owner may be null.
#pragma once
#include <string>

#include "platform/kv/controls/CKvWnd.h"
#include "platform/kv/controls/UiButton.h"

int KvMessageBoxV2(HWND owner, const char16_t* text, const char16_t* caption, UINT buttons, UINT style);

// The box's window (exposed for tests and scripted answers).
class KvMessageBoxWnd : public CKvWndEx {
public:
    KvMessageBoxWnd(const char16_t* text, const char16_t* caption, UINT buttons);
    ~KvMessageBoxWnd() override;

    const char16_t* GetWindowClassName() override { return u"KvMessageBoxV2"; }
    int OnInitDialog() override;
    LRESULT OnControlCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint(HDC hdc) override;
    int OnLButtonDown(UINT flags, int x, int y) override { return 1; }
    // Return: 是 / 确定 (1). Escape closes the box: 0 for a question (neither
    // answer), the cancelling answer otherwise.
    int OnKeyDown(UINT key) override;

    const std::u16string& GetText() const { return text_; }
    // The tree dump names the box by its message.
    const char16_t* GetDumpText() const override { return text_.c_str(); }
    // Taps the button that gives `result` (through the touch path); a result
    // no button gives ends the box with it directly.
    void TapResult(int result);

private:
    std::u16string text_;
    std::u16string caption_;
    int count_ = 1;
    UiButton buttons_[2];
    int results_[2] = {1, 1};
    int escapeResult_ = 1;  // what Escape ends the box with
    RECT card_{};
    RECT textRect_{};
    RECT captionRect_{};
};
