// The clock: local date and time and the millisecond tick count come from one
// object, so tests and demos can run the whole system at a chosen moment.
//
//   SystemClock   the real local time and a monotonic tick
//   ShiftedClock  real time flowing on from a chosen start moment
//   VirtualClock  time moves only when Advance/AdvanceTo is called (tests,
//                 the headless backend)
//
// One process-wide clock is current (SetClock); GetLocalTime and GetTickCount
// read it. UI thread only.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/os/WinTypes.h"

namespace os {

// A local date and time as seconds since 1970-01-01 00:00:00 of the local
// calendar (no time zone applied) plus milliseconds: convenient for adding
// milliseconds and turning back into a calendar date.
struct LocalStamp {
    int64_t ms = 0;  // milliseconds since 1970-01-01 00:00:00.000 local
};

// Calendar conversion of a LocalStamp (proleptic Gregorian, any year 1601..30827).
SYSTEMTIME ToSystemTime(LocalStamp stamp);
LocalStamp FromSystemTime(const SYSTEMTIME& st);
// Parses "YYYY-MM-DD HH:MM:SS" (or "YYYY-MM-DD", midnight). False on any
// malformed or out-of-range field.
bool ParseLocalStamp(std::string_view text, LocalStamp* out);

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps at 2^32 like the device's.
    virtual uint64_t TickMs() = 0;
    virtual LocalStamp Now() = 0;
};

class SystemClock : public Clock {
public:
    uint64_t TickMs() override;
    LocalStamp Now() override;
};

// Real time that started at `start` when the object was made.
class ShiftedClock : public Clock {
public:
    explicit ShiftedClock(LocalStamp start);
    uint64_t TickMs() override;
    LocalStamp Now() override;

private:
    LocalStamp start_;
    uint64_t startTick_;
};

// Time stands still until advanced. The tick count starts at `tickStart`
// (non-zero by default, so code that treats 0 as "never" still works).
class VirtualClock : public Clock {
public:
    explicit VirtualClock(LocalStamp start, uint64_t tickStart = 1000);
    uint64_t TickMs() override { return tick_; }
    LocalStamp Now() override { return LocalStamp{start_.ms + static_cast<int64_t>(tick_ - tickStart_)}; }
    void Advance(uint64_t ms) { tick_ += ms; }
    // Moves to `tick` when it lies ahead; never moves back.
    void AdvanceTo(uint64_t tick) {
        if (tick > tick_) tick_ = tick;
    }

private:
    LocalStamp start_;
    uint64_t tickStart_;
    uint64_t tick_;
};

// The current clock (a SystemClock until SetClock). SetClock(nullptr)
// restores the system clock; the caller keeps ownership of what it sets.
Clock& GetClock();
void SetClock(Clock* clock);

}  // namespace os

// The device's calls, reading the current clock.
void GetLocalTime(SYSTEMTIME* st);
DWORD GetTickCount();
