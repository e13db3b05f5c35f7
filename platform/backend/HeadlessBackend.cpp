#include "platform/backend/HeadlessBackend.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>

HeadlessBackend::HeadlessBackend(os::LocalStamp start) : clock_(start), startTick_(clock_.TickMs()) {}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::ScheduleInput(uint64_t msFromStart, const KvInputEvent& ev) {
    script_.emplace(startTick_ + msFromStart, Item{ev, nullptr});
}

void HeadlessBackend::ScheduleCall(uint64_t msFromStart, std::function<void()> fn) {
    script_.emplace(startTick_ + msFromStart, Item{KvInputEvent{KvInputEvent::Expose}, std::move(fn)});
}

void HeadlessBackend::SetEndAt(uint64_t msFromStart) { endTick_ = startTick_ + msFromStart; }

void HeadlessBackend::Wait(uint64_t deadline, std::vector<KvInputEvent>* out) {
    // Ends the run: this wait and every later one report Close.
    auto close = [&] {
        closed_ = true;
        KvInputEvent ev{KvInputEvent::Close};
        ev.key = KvInputEvent::kRunOver;
        out->push_back(ev);
    };
    if (closed_) return close();
    uint64_t next = script_.empty() ? UINT64_MAX : script_.begin()->first;
    uint64_t target = std::min({deadline, next, endTick_});
    if (target == UINT64_MAX) {
        // No timer, no script, no end: in virtual time nothing can ever
        // happen again, so the run ends (returning without input would only
        // spin). In real time without closeWhenIdle the program waits, like
        // a real screen, until a signal ends it.
        if (realTime_ && !closeWhenIdle_) pause();
        return close();
    }
    if (realTime_ && target > clock_.TickMs()) {
        // Sleep the virtual interval in real time; a signal ends the sleep
        // early and ends the run.
        uint64_t ms = target - clock_.TickMs();
        timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        if (nanosleep(&ts, nullptr) != 0) return close();
    }
    clock_.AdvanceTo(target);
    const uint64_t now = clock_.TickMs();
    if (now >= endTick_) return close();
    // Everything scheduled up to now, in order. Calls run here, between the
    // loop's turns, so they see the state the earlier input produced only
    // when scheduled on a later tick.
    while (!script_.empty() && script_.begin()->first <= now) {
        Item item = std::move(script_.begin()->second);
        script_.erase(script_.begin());
        if (item.call) {
            item.call();
        } else {
            out->push_back(item.ev);
            // One input per wait: the loop delivers it (and what it starts)
            // before the next scripted event at the same tick.
            return;
        }
    }
}
