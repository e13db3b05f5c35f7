// Records, views by kind and by date, and the string helpers.
#include <gtest/gtest.h>

#include "festivals/FestivalStore.h"
#include "platform/os/CodePage.h"
#include "tests/festivals/TestFiles.h"

using festtest::U8;

namespace {

// Collects each view entry's detail as UTF-8, in view order; because kList's details name their
// records, a view compares as a list of names. ViewAt(i) is dereferenced unchecked, so this relies
// on every index below ViewCount() giving a record.
std::vector<std::string> ViewNames(const FestivalStore& store) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < store.ViewCount(); ++i) out.push_back(U8(store.ViewAt(i)->detail.Get()));
    return out;
}

// Details name the records so a view reads as a list of names.
const char* const kList =
    "[LunarBirth]\n"
    "19800316|a|lb-0316\n"
    "00000430|b|lb-0430\n"   // lunar day 30
    "20200415|c|lb-0415\n"
    "[SolarBirth]\n"
    "20000229|d|sb-0229\n"   // 29 February
    "19990301|e|sb-0301\n"
    "20301313|f|sb-1313\n"   // month 13 is stored, never matches
    "[Lunar]\n"
    "00000101|g|l-0101\n"
    "[Solar]\n"
    "00001001|h|s-1001a\n"
    "21001001|i|s-1001b\n"   // a year after the shown one still matches
    "00001002|j|s-1002\n"
    "[LunarHoliday]\n"
    "00000101|k|lh-0101\n"
    "[SolarHoliday]\n"
    "00001001|l|sh-1001\n"
    "[SolarRemind]\n"
    "7|每周|w7\n"
    "1|每周|w1\n"
    "31|每月|m31\n"
    "1|每月|m1\n"
    "19991231|倒计|cd-past\n"
    "20991231|倒计|cd-future\n"
    "20000101|顺计|cu\n";

// UTF-8 goes to UTF-16 and then to the ANSI code page, so LoadBytes reads the list as an unmarked
// ANSI file.
std::string AnsiList() { return os::Utf16ToAnsi(kv::text::FromUtf8(kList)); }

}  // namespace

// Each case first seeds a view, then calls ViewDate. For kinds 1-6, first and second are month and
// day, and the year is ignored. For weekly reminders only first (the weekday) is compared, and for
// monthly ones only second (the day of month). Count-down and count-up reminders match whatever
// date is passed. Reminder kinds 0 and 5 give an empty view but still return true.
TEST(FestivalStoreView, ViewDateMatchesPerKind) {
    FestivalStore store;
    // Asserted rather than expected: with a failed load every case below would compare against an
    // empty store.
    ASSERT_TRUE(store.LoadBytes(AnsiList()));
    const struct {
        const char* name;
        int32_t first, second, kind, reminderKind;
        bool result;
        std::vector<std::string> view;
    } kCases[] = {
        {"lunar birthday", 3, 16, LunarBirth, 0, true, {"lb-0316"}},
        {"lunar day 30", 4, 30, LunarBirth, 0, true, {"lb-0430"}},
        {"29 February", 2, 29, SolarBirth, 0, true, {"sb-0229"}},
        {"1 March is not 29 February", 3, 1, SolarBirth, 0, true, {"sb-0301"}},
        {"month 13", 13, 13, SolarBirth, 0, true, {"sb-1313"}},  // only a caller passing 13 finds it
        {"solar festivals in list order, any year", 10, 1, Solar, 0, true, {"s-1001a", "s-1001b"}},
        {"reminder kind ignored for kinds 1-6", 10, 1, Solar, 3, true, {"s-1001a", "s-1001b"}},
        {"solar holiday", 10, 1, SolarHoliday, 0, true, {"sh-1001"}},
        {"lunar festival", 1, 1, Lunar, 0, true, {"l-0101"}},
        {"lunar holiday", 1, 1, LunarHoliday, 0, true, {"lh-0101"}},
        {"no match", 6, 6, Solar, 0, true, {}},
        {"weekly on Sunday", 7, 15, SolarRemind, Weekly, true, {"w7"}},
        {"weekly on Monday the 31st", 1, 31, SolarRemind, Weekly, true, {"w1"}},
        {"monthly on the 31st", 1, 31, SolarRemind, Monthly, true, {"m31"}},
        {"monthly on the 30th", 1, 30, SolarRemind, Monthly, true, {}},
        {"every count-down, past ones too", 3, 3, SolarRemind, CountDown, true, {"cd-past", "cd-future"}},
        {"count-up", 3, 3, SolarRemind, CountUp, true, {"cu"}},
        {"reminder kind 0", 7, 31, SolarRemind, 0, true, {}},
        {"reminder kind 5", 7, 31, SolarRemind, 5, true, {}},
        {"kind 0", 1, 1, 0, 0, false, {}},
        {"kind 8", 1, 1, 8, 0, false, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Seeding a one-entry view before each call makes an empty expected view prove that
        // ViewDate replaced it, including for kinds 0 and 8 where the call returns false.
        store.ViewDate(3, 16, LunarBirth, 0);  // the next call must replace this view
        EXPECT_EQ(store.ViewDate(c.first, c.second, c.kind, c.reminderKind), c.result);
        EXPECT_EQ(ViewNames(store), c.view);
        // The index equal to ViewCount must give nullptr, so ViewAt checks its upper bound instead
        // of reading past the view.
        EXPECT_EQ(store.ViewAt(store.ViewCount()), nullptr);
    }
}

// ViewKind lists every non-deleted record of one kind in list order; for SolarRemind only records
// of the given reminder kind, so reminder kinds 0 and 5 and kinds 0 and 8 give empty views.
TEST(FestivalStoreView, ViewKind) {
    FestivalStore store;
    ASSERT_TRUE(store.LoadBytes(AnsiList()));
    // ListAt indexes the Solar list in load order (s-1001a, s-1001b, s-1002), so this marks
    // s-1001b deleted while it stays in the list.
    store.ListAt(Solar, 1)->deleted = 1;
    const struct {
        int32_t kind, reminderKind;
        std::vector<std::string> view;
    } kCases[] = {
        {Solar, 0, {"s-1001a", "s-1002"}},  // deleted left out
        {SolarBirth, 0, {"sb-0229", "sb-0301", "sb-1313"}},
        {SolarRemind, Weekly, {"w7", "w1"}},
        {SolarRemind, CountDown, {"cd-past", "cd-future"}},
        {SolarRemind, 0, {}},
        {SolarRemind, 5, {}},
        {0, 0, {}},
        {8, 0, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.reminderKind));
        // Filling the view with the one Lunar record first shows that the next ViewKind replaces
        // the view rather than appending to it.
        store.ViewKind(Lunar, 0);
        store.ViewKind(c.kind, c.reminderKind);
        EXPECT_EQ(ViewNames(store), c.view);
    }
    store.Clear();
    EXPECT_EQ(store.ViewCount(), 0u);
    // Clear empties the per-kind lists as well as the view, not just the view.
    EXPECT_EQ(store.ListCount(Solar), 0u);
}

// AddCopy returns false for a null pointer and for a kind outside 1-7, and otherwise stores a copy
// that owns its own texts.
TEST(FestivalStoreRecords, AddCopyMakesIndependentCopies) {
    FestivalStore store;
    EXPECT_FALSE(store.AddCopy(nullptr));
    FestivalRecord bad;
    bad.kind = 8;
    EXPECT_FALSE(store.AddCopy(&bad));

    FestivalRecord r;
    r.kind = SolarBirth;
    r.year = 1990;
    r.month = 5;
    r.day = 6;
    // The stored copy gets reminderKind 0 for a kind 1-6 record, while selected is carried over
    // unchanged.
    r.reminderKind = 3;  // not part of a kind 1-6 record
    r.selected = 1;
    AssignWideCopy(&r.name, u"名", 0);
    AssignWideCopy(&r.detail, u"详", 0);
    ASSERT_TRUE(store.AddCopy(&r));
    // Changed after AddCopy; the dump still shows the old name, so the stored record does not
    // share this text.
    AssignWideCopy(&r.name, u"changed", 0);

    FestivalRecord remind;
    remind.kind = SolarRemind;
    remind.reminderKind = Monthly;
    // A reminder keeps its number (here day 15 of the month) in year; its dump line reads kind,
    // that number, month 0, day 0, rN with N the reminder kind, then the detail.
    remind.year = 15;
    AssignWideCopy(&remind.name, u"stray", 0);  // a reminder has no name
    AssignWideCopy(&remind.detail, u"m", 0);
    ASSERT_TRUE(store.AddCopy(&remind));

    // Records dump kind by kind, so the SolarBirth copy comes before the SolarRemind one.
    EXPECT_EQ(festtest::Dump(store), (std::vector<std::string>{"2 1990 5 6 <名> <详>", "7 15 0 0 r2 <m>"}));
    EXPECT_EQ(store.ListAt(SolarBirth, 0)->reminderKind, 0);
    EXPECT_EQ(store.ListAt(SolarBirth, 0)->selected, 1);
    // The stray name is dropped to a null text, not kept as an empty string.
    EXPECT_TRUE(store.ListAt(SolarRemind, 0)->name.IsNull());
    EXPECT_EQ(store.ViewCount(), 0u);  // AddCopy leaves the view alone
}

TEST(FestivalStoreRecords, EditingALoadedRecordInPlace) {
    // Loaded texts are lent from the store; replacing one must not free it.
    FestivalStore store;
    ASSERT_TRUE(store.LoadBytes("[Solar]\n20100101|old|text\n20100102|next|one\n"));
    // Pointer into the store's own Solar list, so the edits below change the stored record.
    FestivalRecord* r = store.ListAt(Solar, 0);
    AssignWideCopy(&r->name, u"new name", 0);
    // Source and destination are one buffer; a limit of 2 turns "text" into "te", which needs the
    // source read before the old text is let go.
    AssignWideCopy(&r->detail, r->detail.Get(), 2);  // from itself
    EXPECT_EQ(festtest::Dump(store),
              (std::vector<std::string>{"4 2010 1 1 <new name> <te>", "4 2010 1 2 <next> <one>"}));
    // After copying, resetting the original's name leaves "new name" in the copy, so the two
    // records do not share one text.
    FestivalRecord copy = *r;
    r->name.Reset();
    EXPECT_EQ(U8(copy.name.Get()), "new name");
}

// Each case overwrites "previous". A null source gives an empty text, a limit of 0 or below copies
// everything, and a limit past the end stops at the terminator.
TEST(StringHelpers, AssignWideCopyAndAnsiToWide) {
    const struct {
        const char16_t* source;
        int limit;
        const char* expected;
    } kCases[] = {
        {u"abcdef", 0, "abcdef"}, {u"abcdef", 3, "abc"}, {u"ab", 5, "ab"},
        {u"", 0, ""},             {nullptr, 0, ""},      {u"abc", -1, "abc"},  // below 0 copies all
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.expected);
        festivals::WideText t;
        // Starting from existing content proves that the old text is replaced rather than kept or
        // appended to.
        AssignWideCopy(&t, u"previous", 0);
        AssignWideCopy(&t, c.source, c.limit);
        EXPECT_EQ(U8(t.Get()), c.expected);
    }
    // AnsiToWide returns a new[] array that the caller must free with delete[].
    char16_t* wide = AnsiToWide("a\xC9\xFA\x80");
    EXPECT_EQ(U8(wide), "a生€");
    delete[] wide;
    // Null in gives null out, not an empty string.
    EXPECT_EQ(AnsiToWide(nullptr), nullptr);
}
