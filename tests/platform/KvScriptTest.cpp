// Touch scripts: the parser's events and errors, and the player's timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kv/KvScript.h"
#include "tests/platform/KvTestUtil.h"

namespace {

// Flattens events into "atMs:kind x,y;" so that a whole parse is compared as one string; text
// events carry no coordinates.
std::string Describe(const std::vector<KvScriptEvent>& events) {
    std::string s;
    for (const KvScriptEvent& e : events) {
        const KvInputEvent& ev = e.ev;
        s += std::to_string(e.atMs) + ":";
        switch (ev.kind) {
            case KvInputEvent::PointerDown: s += "down"; break;
            case KvInputEvent::PointerMove: s += "move"; break;
            case KvInputEvent::PointerUp: s += "up"; break;
            case KvInputEvent::Text: s += "text[" + ev.text + "]"; break;
            default: s += "?"; break;
        }
        if (ev.kind != KvInputEvent::Text) s += " " + std::to_string(ev.x) + "," + std::to_string(ev.y);
        s += ";";
    }
    return s;
}

// Lines are sorted by time, so 200 up comes after 100 down, and comments, blank lines and trailing
// # comments are skipped. dbltap expands to down, up, down, up at +0, +60, +150 and +210 ms. hold
// puts the up 1000 ms after the down, in time order with later lines. text keeps inner spaces but
// drops the leading blank, and a leading + and negative coordinates are accepted.
TEST(KvTouchScript, ParsesLinesInTimeOrder) {
    const struct {
        const char* script;
        const char* events;  // Describe() of the result
    } kCases[] = {
        {"1500 down 240 120\n1600 move 240 180\n1700 up 240 180\n",
         "1500:down 240,120;1600:move 240,180;1700:up 240,180;"},
        {"# comment\n\n  \n200 up 1 2 # trailing\n100 down 1 2", "100:down 1,2;200:up 1,2;"},
        {"3000 dbltap 10 20", "3000:down 10,20;3060:up 10,20;3150:down 10,20;3210:up 10,20;"},
        {"5000 hold 7 8\n5500 move 9 9", "5000:down 7,8;5500:move 9,9;6000:up 7,8;"},
        {"6000 text  阿明 x", "6000:text[阿明 x];"},
        {"+5 down -3 -4", "5:down -3,-4;"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        std::vector<KvScriptEvent> events;
        std::string error;
        ASSERT_TRUE(KvParseTouchScript(c.script, &events, &error)) << error;
        EXPECT_EQ(Describe(events), c.events);
    }
}

// Errors start with the 1-based line number. A coordinate past int range fails the format check,
// not the time check, and a text made empty by a # comment is refused.
TEST(KvTouchScript, RejectsTheFirstMalformedLine) {
    const struct {
        const char* script;
        const char* error;
    } kCases[] = {
        {"100 down 1 2\nsoon down 1 2", "line 2: expected a time in milliseconds, got \"soon\""},
        {"-1 down 1 2", "line 1: expected a time in milliseconds, got \"-1\""},
        // Past the 64-bit range: once read as the largest time instead.
        {"99999999999999999999 down 1 2", "line 1: expected a time in milliseconds, got \"99999999999999999999\""},
        {"1 down 1", "line 1: expected \"T down|move|up|dbltap|hold X Y\" or \"T text TEXT\""},
        {"1 down 1 2 3", "line 1: expected \"T down|move|up|dbltap|hold X Y\" or \"T text TEXT\""},
        {"1 down 1 99999999999", "line 1: expected \"T down|move|up|dbltap|hold X Y\" or \"T text TEXT\""},
        {"1 text # nothing", "line 1: expected \"T text TEXT\""},
        {"1 swipe 1 2", "line 1: unknown action \"swipe\""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        // The vector starts with one element and must keep it on failure, so results are stored
        // only when the whole script parses.
        std::vector<KvScriptEvent> events(1);
        std::string error;
        EXPECT_FALSE(KvParseTouchScript(c.script, &events, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(events.size(), 1u);  // untouched
    }
}

// Counts each OnTimer call before handing it to the real player.
class CountingPlayer : public KvScriptPlayer {
public:
    int OnTimer(UINT id) override {
        ++fired;
        return KvScriptPlayer::OnTimer(id);
    }
    int fired = 0;
};

TEST(KvTouchScript, PlayerWaitsPastTheTimerRangeWithoutWaking) {
    HeadlessFixture f;
    // The event is due at 2^32 + 5000 = 4294972296 ms, beyond what a 32-bit millisecond timer
    // period can hold.
    KvScriptEvent e{(1ULL << 32) + 5000, KvInputEvent(KvInputEvent::PointerDown, 1, 1)};
    CountingPlayer player;
    player.Play({e});
    // One virtual minute is far from the due time, so the player's timer must not fire at all.
    f.loop->RunFor(60000);
    // The wait cut to 32 bits used to wake the loop every 10 ms.
    EXPECT_EQ(player.fired, 0);
    // By now 60000 + 4294967295 = 4295027295 ms have passed, which is past the due time; at most
    // three timer wakeups are allowed on the way.
    f.loop->RunFor(UINT32_MAX);
    EXPECT_TRUE(player.Finished());
    EXPECT_LE(player.fired, 3);
}

}  // namespace
