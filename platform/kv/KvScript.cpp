/*
 * Turns a line-based touch script into timed input events and replays them into the current
 * message loop. KvParseTouchScript reads each line as a time, an action and its arguments, expands
 * dbltap and hold into several pointer events, and sorts the result by time. KvScriptPlayer keeps
 * the events and the index of the next one; Arm sets timer 1 for the next due event, and OnTimer
 * injects every event already due and re-arms, until the index reaches the end.
 */
#include "platform/kv/KvScript.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "platform/kv/KvMessageLoop.h"

bool KvParseTouchScript(const std::string& text, std::vector<KvScriptEvent>* out, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::vector<KvScriptEvent> events;
    auto add = [&](uint64_t t, KvInputEvent::Kind k, int x, int y) { events.push_back({t, KvInputEvent{k, x, y}}); };
    while (std::getline(in, line)) {
        ++lineNo;
        // Everything from '#' on is dropped, so a comment may follow an event on the same line.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::string first;
        if (!(ls >> first)) continue;  // blank or comment
        auto fail = [&](const std::string& what) {
            if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        char* end = nullptr;
        errno = 0;
        long long t = std::strtoll(first.c_str(), &end, 10);
        // The whole first word must be a non-negative decimal: "1.5" stops at '.' and fails, as
        // does "-10".
        if (*end || t < 0 || errno == ERANGE) return fail("expected a time in milliseconds, got \"" + first + "\"");
        std::string word, extra;
        int x, y;
        uint64_t ut = static_cast<uint64_t>(t);
        if (ls >> word && word == "text") {
            // "T text WORDS": the rest of the line, typed into the focused field.
            KvInputEvent ev{KvInputEvent::Text};
            std::getline(ls >> std::ws, ev.text);
            if (ev.text.empty()) return fail("expected \"T text TEXT\"");
            events.push_back({ut, std::move(ev)});
            continue;
        }
        // A missing action, a missing coordinate or any word after Y fails, e.g. "100 down 1 2 3".
        if (word.empty() || !(ls >> x >> y) || (ls >> extra))
            return fail("expected \"T down|move|up|dbltap|hold X Y\" or \"T text TEXT\"");
        if (word == "down") {
            add(ut, KvInputEvent::PointerDown, x, y);
        } else if (word == "move") {
            add(ut, KvInputEvent::PointerMove, x, y);
        } else if (word == "up") {
            add(ut, KvInputEvent::PointerUp, x, y);
        } else if (word == "dbltap") {
            // A double tap is two 60 ms taps 150 ms apart: "3000 dbltap 5 5" gives downs at 3000
            // and 3150 and ups at 3060 and 3210.
            add(ut, KvInputEvent::PointerDown, x, y);
            add(ut + 60, KvInputEvent::PointerUp, x, y);
            add(ut + 150, KvInputEvent::PointerDown, x, y);
            add(ut + 210, KvInputEvent::PointerUp, x, y);
        } else if (word == "hold") {
            add(ut, KvInputEvent::PointerDown, x, y);
            add(ut + 1000, KvInputEvent::PointerUp, x, y);
        } else {
            return fail("unknown action \"" + word + "\"");
        }
    }
    // Stable, so events with the same time keep the order of the file; lines need not be written
    // in time order.
    std::stable_sort(events.begin(), events.end(),
                     [](const KvScriptEvent& a, const KvScriptEvent& b) { return a.atMs < b.atMs; });
    *out = std::move(events);
    return true;
}

void KvScriptPlayer::Play(std::vector<KvScriptEvent> events) {
    events_ = std::move(events);
    next_ = 0;
    KvMessageLoop* loop = KvMessageLoop::Current();
    // Without a current loop the events are kept but nothing is armed.
    if (!loop) return;
    start_ = loop->Now();
    Arm();
}

void KvScriptPlayer::Arm() {
    KvMessageLoop* loop = KvMessageLoop::Current();
    KillTimer(this, 1);
    if (!loop || Finished()) return;
    // Due times count from start_, not from the previous event, so a late tick does not push later
    // events back.
    uint64_t due = start_ + events_[next_].atMs;
    uint64_t now = loop->Now();
    // A wait past the timer's 32 bits is taken in steps; cut short instead,
    // it would wake the loop early, at worst every few milliseconds.
    SetTimer(this, 1, static_cast<UINT>(std::min<uint64_t>(due > now ? due - now : 0, UINT32_MAX)), nullptr);
}

int KvScriptPlayer::OnTimer(UINT id) {
    KvMessageLoop* loop = KvMessageLoop::Current();
    if (id != 1 || !loop) return 0;
    const uint64_t now = loop->Now();
    while (!Finished() && start_ + events_[next_].atMs <= now) loop->InjectInput(events_[next_++].ev);
    Arm();
    return 0;
}
