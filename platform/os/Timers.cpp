/*
 * Keeps window timers in an unsorted vector and answers the event loop by linear scans: NextDue
 * gives the tick to wait for, and each PopDue call hands out one due timer and moves it forward.
 * Every Set stamps a fresh sequence number, which orders timers due at the same tick.
 */
#include "platform/os/Timers.h"

#include <algorithm>

namespace os {

void TimerTable::Set(const void* window, uint32_t id, uint32_t periodMs, uint64_t now) {
    // Short periods are raised, so a period of 0 becomes 10 ms and a timer can never be
    // rescheduled onto the tick it just fired at.
    uint32_t period = std::max(periodMs, kMinPeriodMs);
    for (Timer& t : timers_) {
        if (t.window == window && t.id == id) {
            t.period = period;
            t.due = now + period;
            t.seq = nextSeq_++;
            return;
        }
    }
    timers_.push_back(Timer{window, id, period, now + period, nextSeq_++});
}

bool TimerTable::Kill(const void* window, uint32_t id) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

void TimerTable::KillAll(const void* window) {
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
}

bool TimerTable::Has(const void* window, uint32_t id) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.window == window && t.id == id; });
}

bool TimerTable::NextDue(uint64_t* due) const {
    if (timers_.empty()) return false;
    uint64_t best = UINT64_MAX;
    for (const Timer& t : timers_) best = std::min(best, t.due);
    *due = best;
    return true;
}

bool TimerTable::PopDue(uint64_t now, const void** window, uint32_t* id) {
    Timer* best = nullptr;
    for (Timer& t : timers_) {
        if (t.due > now) continue;
        if (!best || t.due < best->due || (t.due == best->due && t.seq < best->seq)) best = &t;
    }
    if (!best) return false;
    *window = best->window;
    *id = best->id;
    best->due += best->period;
    // Due at 100 with period 10 and popped at 135, the timer first moves to 110; that is not past
    // now, so it becomes 145 and fires once instead of three times.
    if (best->due <= now) best->due = now + best->period;
    return true;
}

}  // namespace os
