#include "platform/backend/HeadlessBackend.h"

#include <algorithm>
#include <sstream>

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
    if (closed_) {
        out->push_back(KvInputEvent{KvInputEvent::Close});
        return;
    }
    uint64_t next = script_.empty() ? UINT64_MAX : script_.begin()->first;
    uint64_t target = std::min({deadline, next, endTick_});
    if (target == UINT64_MAX) {
        // Nothing can ever happen again.
        if (closeWhenIdle_) {
            closed_ = true;
            out->push_back(KvInputEvent{KvInputEvent::Close});
        }
        return;
    }
    clock_.AdvanceTo(target);
    const uint64_t now = clock_.TickMs();
    if (now >= endTick_) {
        closed_ = true;
        out->push_back(KvInputEvent{KvInputEvent::Close});
        return;
    }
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

bool HeadlessBackend::LoadScript(const std::string& text, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::multimap<uint64_t, Item> parsed;
    auto add = [&](uint64_t t, KvInputEvent::Kind k, int x, int y) {
        parsed.emplace(startTick_ + t, Item{KvInputEvent{k, x, y}, nullptr});
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::string word;
        long long t;
        int x, y;
        if (!(ls >> t)) {
            std::string rest;
            std::istringstream check(line);
            if (check >> rest) {
                *error = "line " + std::to_string(lineNo) + ": expected a time in milliseconds";
                return false;
            }
            continue;  // blank line
        }
        std::string extra;
        if (t < 0 || !(ls >> word >> x >> y) || (ls >> extra)) {
            *error = "line " + std::to_string(lineNo) + ": expected \"T down|move|up|dbltap|hold X Y\"";
            return false;
        }
        uint64_t ut = static_cast<uint64_t>(t);
        if (word == "down") {
            add(ut, KvInputEvent::PointerDown, x, y);
        } else if (word == "move") {
            add(ut, KvInputEvent::PointerMove, x, y);
        } else if (word == "up") {
            add(ut, KvInputEvent::PointerUp, x, y);
        } else if (word == "dbltap") {
            add(ut, KvInputEvent::PointerDown, x, y);
            add(ut + 60, KvInputEvent::PointerUp, x, y);
            add(ut + 150, KvInputEvent::PointerDown, x, y);
            add(ut + 210, KvInputEvent::PointerUp, x, y);
        } else if (word == "hold") {
            add(ut, KvInputEvent::PointerDown, x, y);
            add(ut + 1000, KvInputEvent::PointerUp, x, y);
        } else {
            *error = "line " + std::to_string(lineNo) + ": unknown action \"" + word + "\"";
            return false;
        }
    }
    for (auto& p : parsed) script_.insert(std::move(p));
    return true;
}
