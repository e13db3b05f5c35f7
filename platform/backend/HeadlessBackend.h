// The headless backend: no display. Time is a virtual clock that jumps to
// the next timer or scripted event instead of sleeping, so a minute of a
// program's life runs in milliseconds. Input comes from a script of timed
// events; frames land in the loop's screen image (snapshots).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/kv/KvBackend.h"
#include "platform/os/Clock.h"

class HeadlessBackend : public KvBackend {
public:
    // The clock starts at `start` (local time).
    explicit HeadlessBackend(os::LocalStamp start);
    ~HeadlessBackend() override;

    const char* Name() const override { return "headless"; }
    os::Clock& Clock() override { return clock_; }
    os::VirtualClock& VirtualClock() { return clock_; }
    void Wait(uint64_t deadline, std::vector<KvInputEvent>* out) override;
    void Present(cairo_surface_t* screen, const RECT& damage) override {}

    // Scripted input at `msFromStart` milliseconds after the clock's start.
    void ScheduleInput(uint64_t msFromStart, const KvInputEvent& ev);
    // A callback run at that moment on the loop's thread (it may open
    // menus, answer dialogs, take snapshots...).
    void ScheduleCall(uint64_t msFromStart, std::function<void()> fn);
    // Ends the run (a Close event) at that moment.
    void SetEndAt(uint64_t msFromStart);
    // What happens when there is nothing left to wait for (no timer, no
    // script, no end): the run ends (a Close event), except in real time
    // with this turned off, where the program waits for a signal.
    void SetCloseWhenIdle(bool on) { closeWhenIdle_ = on; }
    // Real-time pacing: Wait sleeps until the deadline as a real backend
    // would, so a headless program without an end runs at the wall clock's
    // pace instead of racing through virtual time.
    void SetRealTime(bool on) { realTime_ = on; }

    uint64_t StartTick() const { return startTick_; }

private:
    struct Item {
        KvInputEvent ev;
        std::function<void()> call;
    };
    os::VirtualClock clock_;
    uint64_t startTick_;
    std::multimap<uint64_t, Item> script_;  // by absolute tick, in insertion order per tick
    uint64_t endTick_ = UINT64_MAX;
    bool closeWhenIdle_ = true;
    bool realTime_ = false;
    bool closed_ = false;
};
