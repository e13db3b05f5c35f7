// A private target for window timers: a top-level window that is never
// opened, so a control can run its own animation timer without borrowing an
// identifier of the window it is in. Destroying the sink drops its timers.
#pragma once
#include <functional>

#include "platform/kv/KvWindow.h"

class KvTimerSink : public KvWindow {
public:
    explicit KvTimerSink(std::function<void(UINT)> onTimer) : onTimer_(std::move(onTimer)) {}
    int OnTimer(UINT id) override {
        if (onTimer_) onTimer_(id);
        return 1;
    }

private:
    std::function<void(UINT)> onTimer_;
};
