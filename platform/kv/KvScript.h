// Timed touch scripts, for people and tests driving a program from outside:
//
//   # time in ms from the start, action, x, y (screen pixels)
//   1500 down 240 120
//   1600 move 240 180
//   1700 up 240 180
//   3000 dbltap 100 100     two taps 150 ms apart
//   5000 hold 100 100       a press kept 1000 ms (a long press)
//   6000 text 阿明           text typed into the focused field (rest of the line)
//
// KvScriptPlayer plays a script into the current loop through a timer, so
// it works the same over every backend.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kv/KvBackend.h"
#include "platform/kv/KvWindow.h"

struct KvScriptEvent {
    uint64_t atMs;  // from the start of the script
    KvInputEvent ev;
};

// Parses a script into events sorted by time. False with `error` set
// ("line N: ...") on the first malformed line.
bool KvParseTouchScript(const std::string& text, std::vector<KvScriptEvent>* out, std::string* error);

class KvScriptPlayer : public KvWindow {
public:
    // Starts playing now; events at time T are injected T ms from now.
    void Play(std::vector<KvScriptEvent> events);
    bool Finished() const { return next_ >= events_.size(); }
    int OnTimer(UINT id) override;

private:
    void Arm();
    std::vector<KvScriptEvent> events_;
    size_t next_ = 0;
    uint64_t start_ = 0;
};
