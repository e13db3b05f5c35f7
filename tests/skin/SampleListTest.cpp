// The sample festival list that a new widget folder starts with: the reader
// takes every line of it, it has entries of every kind, its detail texts use
// only the conversions the day menus fill in, and it is already in the form
// the editor writes, so a save without changes leaves it byte for byte alone.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "festivals/FestivalStore.h"
#include "platform/kv/base/KvText.h"

namespace {

const std::string kSample = std::string(ML_SOURCE_DIR) + "/skin/sample/sys_festivals.txt";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SkipLog : festivals::ListLoadObserver {
    std::vector<std::string> problems;
    void Skipped(int64_t line, festivals::SkipReason reason) override {
        problems.push_back("line " + std::to_string(line) + ": " + festivals::SkipReasonText(reason));
    }
    void Failed(festivals::LoadProblem problem) override { problems.push_back(festivals::LoadProblemText(problem)); }
};

// Number of "%d" in `text`; -1 when it holds any other '%' sequence.
int CountIntConversions(const std::u16string& text) {
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') continue;
        if (i + 1 < text.size() && text[i + 1] == u'd') {
            ++n;
            ++i;
        } else {
            return -1;
        }
    }
    return n;
}

class SampleList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.Load(kv::text::FromUtf8(kSample), &log));
        ASSERT_TRUE(log.problems.empty()) << log.problems.front();
    }
    FestivalStore store;
    SkipLog log;
};

TEST_F(SampleList, EveryDataLineBecomesARecord) {
    const std::string bytes = ReadFile(kSample);
    unsigned dataLines = 0;
    size_t start = 0;
    for (size_t lf; (lf = bytes.find('\n', start)) != std::string::npos; start = lf + 1)
        if (lf > start && bytes[start] >= '0' && bytes[start] <= '9') ++dataLines;
    EXPECT_EQ(start, bytes.size()) << "the last line must end with a line feed";

    unsigned records = 0;
    for (int32_t kind = festivals::kFirstKind; kind <= festivals::kLastKind; ++kind) records += store.ListCount(kind);
    EXPECT_EQ(records, dataLines);
    EXPECT_GE(records, 20u);
}

TEST_F(SampleList, HasEntriesOfEveryKindWithUsableDetails) {
    // conversions: how many "%d" a detail may hold: birthdays take the age,
    // count-downs and count-ups the days; weekly and monthly details are shown
    // as they are, so a "%d" there would show literally.
    const struct {
        int32_t kind;
        int32_t reminderKind;
        const char* what;
        int maxConversions;
        bool needsConversion;
    } kCases[] = {
        {LunarBirth, 0, "lunar birthdays", 1, true},
        {SolarBirth, 0, "Gregorian birthdays", 1, true},
        {Lunar, 0, "lunar festivals", 0, false},
        {Solar, 0, "Gregorian festivals", 0, false},
        {LunarHoliday, 0, "lunar holidays", 0, false},
        {SolarHoliday, 0, "Gregorian holidays", 0, false},
        {SolarRemind, Weekly, "weekly reminders", 0, false},
        {SolarRemind, Monthly, "monthly reminders", 0, false},
        {SolarRemind, CountDown, "count-downs", 1, true},
        {SolarRemind, CountUp, "count-ups", 1, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        store.ViewKind(c.kind, c.reminderKind);
        ASSERT_GE(store.ViewCount(), 1u);
        bool anyConversion = false;
        for (unsigned i = 0; i < store.ViewCount(); ++i) {
            const FestivalRecord* r = store.ViewAt(i);
            ASSERT_NE(r->detail.Get(), nullptr);
            const std::u16string detail(r->detail.Get());
            SCOPED_TRACE(kv::text::ToUtf8(detail));
            EXPECT_FALSE(detail.empty());
            const int n = CountIntConversions(detail);
            EXPECT_GE(n, 0);
            EXPECT_LE(n, c.maxConversions);
            anyConversion |= n > 0;
            if (c.kind != SolarRemind) {
                // Festival names share one line of at most 19 units, three
                // names with a leading space each.
                ASSERT_NE(r->name.Get(), nullptr);
                EXPECT_GE(r->name.Length(), 1u);
                EXPECT_LE(r->name.Length(), 5u);
            }
        }
        if (c.needsConversion) {
            EXPECT_TRUE(anyConversion);
        }
    }
}

TEST_F(SampleList, SavingUnchangedGivesTheSameBytes) {
    const std::string out = std::string(ML_BINARY_DIR) + "/sample_list_resaved.txt";
    std::remove(out.c_str());
    ASSERT_TRUE(store.Save(kv::text::FromUtf8(out)));
    EXPECT_EQ(ReadFile(out), ReadFile(kSample));
    std::remove(out.c_str());
}

}  // namespace
