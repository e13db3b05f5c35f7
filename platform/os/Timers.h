// Window timers by window and identifier: the table the event loop keeps.
// Setting an existing (window, id) pair restarts it with the new period.
// A repeating timer that fell behind fires once and is rescheduled from now,
// so a late loop never sees a burst of stale ticks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace os {

class TimerTable {
public:
    // The shortest period honoured, as on the device.
    static constexpr uint32_t kMinPeriodMs = 10;

    void Set(const void* window, uint32_t id, uint32_t periodMs, uint64_t now);
    bool Kill(const void* window, uint32_t id);
    void KillAll(const void* window);
    bool Has(const void* window, uint32_t id) const;
    size_t Count() const { return timers_.size(); }

    // Tick at which the earliest timer is due; false when there is none.
    bool NextDue(uint64_t* due) const;

    // The earliest timer due at or before `now`: reports it, reschedules it
    // and returns true; false when none is due.
    bool PopDue(uint64_t now, const void** window, uint32_t* id);

private:
    struct Timer {
        const void* window;
        uint32_t id;
        uint32_t period;
        uint64_t due;
        uint64_t seq;  // order of SetTimer calls: timers due at the same tick fire in this order
    };
    std::vector<Timer> timers_;
    uint64_t nextSeq_ = 0;
};

}  // namespace os
