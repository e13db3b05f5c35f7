// Fuzzes the touch-script parser with any bytes.
//
// Checked besides memory safety:
//   - a rejected script leaves the output as it was and names a line that
//     exists ("line N: ..." with 1 <= N <= the number of lines);
//   - an accepted script gives events in time order, pointer events or a
//     non-empty text without a line break;
//   - the events, written back one per line ("T down X Y", "T text TEXT"),
//     parse again into the same events (but those of a tap or hold made
//     late enough to fall past the largest time a line can give);
//   - every line of an accepted script parses on its own, and the events of
//     the lines together are the script's events.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kv/KvScript.h"

namespace {

bool Same(const std::vector<KvScriptEvent>& a, const std::vector<KvScriptEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const KvInputEvent &x = a[i].ev, &y = b[i].ev;
        if (a[i].atMs != b[i].atMs || x.kind != y.kind || x.x != y.x || x.y != y.y || x.text != y.text)
            return false;
    }
    return true;
}

std::string Line(const KvScriptEvent& e) {
    const char* word = e.ev.kind == KvInputEvent::PointerDown   ? "down"
                       : e.ev.kind == KvInputEvent::PointerMove ? "move"
                       : e.ev.kind == KvInputEvent::PointerUp   ? "up"
                                                                 : nullptr;
    std::string line = std::to_string(e.atMs) + " ";
    if (word) line += std::string(word) + " " + std::to_string(e.ev.x) + " " + std::to_string(e.ev.y);
    else line += "text " + e.ev.text;
    return line + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t lines = std::count(text.begin(), text.end(), '\n') + (text.empty() || text.back() == '\n' ? 0 : 1);

    std::vector<KvScriptEvent> events(1, KvScriptEvent{77, KvInputEvent(KvInputEvent::Key)});
    std::string error = "untouched";
    if (!KvParseTouchScript(text, &events, &error)) {
        if (events.size() != 1 || events[0].atMs != 77) std::abort();
        if (error.rfind("line ", 0) != 0) std::abort();
        const size_t n = std::strtoull(error.c_str() + 5, nullptr, 10);
        if (n < 1 || n > lines || error.find(": ") == std::string::npos) std::abort();
        if (!KvParseTouchScript(text, &events, nullptr)) return 0;  // no error text wanted
        std::abort();
    }
    if (error != "untouched") std::abort();

    std::string written;
    std::vector<KvScriptEvent> writable;
    for (size_t i = 0; i < events.size(); ++i) {
        const KvScriptEvent& e = events[i];
        if (i && events[i - 1].atMs > e.atMs) std::abort();
        switch (e.ev.kind) {
            case KvInputEvent::PointerDown:
            case KvInputEvent::PointerMove:
            case KvInputEvent::PointerUp:
                break;
            case KvInputEvent::Text:
                if (e.ev.text.empty() || e.ev.text.find('\n') != std::string::npos) std::abort();
                break;
            default:
                std::abort();
        }
        if (e.atMs > static_cast<uint64_t>(LLONG_MAX)) continue;
        written += Line(e);
        writable.push_back(e);
    }
    std::vector<KvScriptEvent> again;
    if (!KvParseTouchScript(written, &again, &error)) std::abort();
    if (!Same(again, writable)) std::abort();

    std::vector<KvScriptEvent> joined;
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        std::vector<KvScriptEvent> one;
        if (!KvParseTouchScript(text.substr(start, stop - start), &one, nullptr)) std::abort();
        joined.insert(joined.end(), one.begin(), one.end());
        start = stop + 1;
    }
    std::stable_sort(joined.begin(), joined.end(),
                     [](const KvScriptEvent& a, const KvScriptEvent& b) { return a.atMs < b.atMs; });
    if (!Same(joined, events)) std::abort();
    return 0;
}
