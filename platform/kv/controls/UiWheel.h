// UiWheel: one wheel of KvSetDaily. Five entries are in view, the middle
// one is the choice. A drag turns it (a flick coasts), a tap on an entry
// above or below the middle turns to it; it always comes to rest on an entry.
#pragma once
#include <memory>

#include "platform/kv/UiWin.h"
#include "platform/kv/controls/KvTimerSink.h"
#include "platform/kv/controls/model/FingerDrag.h"
#include "platform/kv/controls/model/WheelColumn.h"

class KvSetDaily;

class UiWheel : public UiWin {
public:
    static constexpr int kVisible = 5;
    static constexpr int kItemHeight = 56;

    UiWheel(KvSetDaily* picker, int column);
    ~UiWheel() override;

    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    int OnTimer(UINT id) override;
    void OnTouchCancel() override;

    // Starts the animation frames (after a programmatic AnimateToIndex).
    void StartFrames();

private:
    kv::controls::WheelColumn& Wheel() const;
    void Settled();

    KvSetDaily* picker_;
    int column_;
    int downY_ = 0;
    bool dragging_ = false;
    bool pending_ = false;
    kv::controls::FingerDrag drag_;
    std::unique_ptr<KvTimerSink> timer_;
};
