/*
 * Tests an editing model for UTF-16 text that counts whole characters against a limit, where a
 * character is a surrogate pair, a base with combining marks or a ZWJ sequence. Table cases call
 * SetMaxChars, SetText and Insert in that order, then compare the text and the caret. Other tests
 * move the caret and delete around mixed characters. A seeded random walk of edits checks after
 * every step that no lone surrogate appears, that the limit holds and that the caret sits on a
 * boundary.
 */
#include <gtest/gtest.h>

#include "platform/kv/controls/model/EditTextModel.h"

namespace {

using kv::controls::EditTextModel;

TEST(EditTextModel, InsertStopsAtLimitOnWholeCharacters) {
    // A limit of 0 means no limit, as the "no limit" case shows.
    const struct {
        const char* name;
        int limit;
        std::u16string before;
        std::u16string typed;
        std::u16string expect;
    } kCases[] = {
        {"han fits", 6, u"", u"中秋节", u"中秋节"},
        {"han cut at limit", 6, u"端午", u"一二三四五", u"端午一二三四"},
        {"full field takes nothing", 2, u"ab", u"c", u"ab"},
        // U+1F600 is a surrogate pair: one character, two units.
        {"surrogate pair counts once", 2, u"a", u"\U0001F600b", u"a\U0001F600"},
        {"pair never split at limit", 1, u"", u"\U0001F600\U0001F600", u"\U0001F600"},
        // Family emoji: four people joined by ZWJ, one character.
        {"zwj sequence is one char", 2, u"x",
         u"\U0001F468\u200D\U0001F469\u200D\U0001F467y",
         u"x\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        // e + combining acute joins the e already there: free.
        {"combining mark joins", 1, u"e", u"\u0301", u"e\u0301"},
        {"no limit", 0, u"", u"abcdefghij", u"abcdefghij"},
        {"lone surrogate cleaned", 3, u"", u"a\xD800" u"b", u"a\uFFFDb"},
        {"newline becomes space, controls dropped", 0, u"", u"a\nb\x01" u"c", u"a bc"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EditTextModel m;
        m.SetMaxChars(c.limit);
        m.SetText(c.before);
        m.Insert(c.typed);
        EXPECT_EQ(m.Text(), c.expect);
        // The caret counts UTF-16 units, not characters: after "a" plus U+1F600 it is 3.
        EXPECT_EQ(m.Caret(), m.Text().size());
    }
}

TEST(EditTextModel, ProgramTextIsKeptWholePastTheLimit) {
    EditTextModel m;
    m.SetMaxChars(6);
    // SetText is not cut to the limit. Only typing is held back, so the field can stay above the
    // limit.
    m.SetText(u"一二三四五六七八");
    EXPECT_EQ(m.Text(), u"一二三四五六七八");
    EXPECT_EQ(m.Insert(u"九"), 0u);  // over the limit: typing adds nothing
    EXPECT_TRUE(m.Backspace());      // but deleting works
    EXPECT_EQ(m.Text(), u"一二三四五六七");
}

// The text below is 6 units but 4 characters: a (1), the pair (2), e plus acute (2), 中 (1).
TEST(EditTextModel, CaretMovesAndDeletesWholeCharacters) {
    EditTextModel m;
    // a, pair, e+acute, Han
    m.SetText(u"a\U0001F600e\u0301中");
    EXPECT_EQ(m.CharCount(), 4);
    m.MoveHome();
    m.MoveRight();
    EXPECT_EQ(m.Caret(), 1u);
    m.MoveRight();
    EXPECT_EQ(m.Caret(), 3u);  // past both halves of the pair
    m.MoveRight();
    EXPECT_EQ(m.Caret(), 5u);  // past e and its mark
    // The mark goes with its e, so the caret drops from 5 to 3.
    EXPECT_TRUE(m.Backspace());
    EXPECT_EQ(m.Text(), u"a\U0001F600中");
    EXPECT_EQ(m.Caret(), 3u);
    m.SetCaret(2);  // inside the pair: snaps to a boundary
    // Either neighbouring boundary is accepted.
    EXPECT_TRUE(m.Caret() == 1u || m.Caret() == 3u);
    m.MoveHome();
    EXPECT_TRUE(m.DeleteForward());
    EXPECT_EQ(m.Text(), u"\U0001F600中");
    m.MoveHome();
    // At either end there is nothing to delete, so the call reports false.
    EXPECT_FALSE(m.Backspace());
    m.MoveEnd();
    EXPECT_FALSE(m.DeleteForward());
}

TEST(EditTextModel, InsertInTheMiddleKeepsTheTail) {
    EditTextModel m;
    m.SetMaxChars(4);
    m.SetText(u"ad");
    m.MoveHome();
    m.MoveRight();
    // The caret sits between a and d. A limit of 4 with 2 characters present leaves room for "bc",
    // so XYZ is dropped and d stays after the insert.
    m.Insert(u"bcXYZ");
    EXPECT_EQ(m.Text(), u"abcd");
    EXPECT_EQ(m.Caret(), 3u);
}

}  // namespace

namespace {

// Whether `text` holds an unpaired surrogate.
bool HasLoneSurrogate(const std::u16string& text) {
    // A high half (D800–DBFF) must be followed by a low half (DC00–DFFF). ++i skips that low half
    // so it is not taken as lone. A low half reached on its own is lone.
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return true;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

TEST(EditTextModel, RandomEditingKeepsWholeCharactersWithinTheLimit) {
    // Pieces that stress boundaries: pairs, lone halves, marks, ZWJ, flags.
    const std::u16string kPieces[] = {u"a",         u"中",        u"\U0001F600", u"\xD83D",      u"\xDE00",
                                      u"\u0301",    u"\u200D",    u"\U0001F1E8\U0001F1F3", u"e\u0301",
                                      u"\U0001F468\u200D\U0001F469", u"\n",       u"\x7F"};
    // A fixed seed makes every run replay the same edits, so a failure can be reproduced from its
    // run and step.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int run = 0; run < 200; ++run) {
        kv::controls::EditTextModel m;
        const int limit = static_cast<int>(next(8));  // 0 = none
        m.SetMaxChars(limit);
        for (int step = 0; step < 40; ++step) {
            // Cases 0 and 1 both insert, so typing is twice as likely as each other action.
            switch (next(6)) {
                case 0:
                case 1: {
                    std::u16string typed;
                    for (uint32_t k = 0, n = 1 + next(3); k < n; ++k) typed += kPieces[next(std::size(kPieces))];
                    m.Insert(typed);
                    break;
                }
                case 2: m.Backspace(); break;
                case 3: m.DeleteForward(); break;
                // Any position from 0 to size is chosen, including points inside pairs and before
                // marks.
                case 4: m.SetCaret(next(static_cast<uint32_t>(m.Text().size()) + 1)); break;
                case 5: next(2) ? m.MoveLeft() : m.MoveRight(); break;
            }
            SCOPED_TRACE(testing::Message() << "run " << run << " step " << step);
            ASSERT_FALSE(HasLoneSurrogate(m.Text()));
            if (limit > 0) {
                ASSERT_LE(m.CharCount(), limit);
            }
            // The caret is on a character boundary: snapping it moves nothing.
            kv::controls::EditTextModel snapped = m;
            snapped.SetCaret(m.Caret());
            ASSERT_EQ(snapped.Caret(), m.Caret());
        }
    }
}

}  // namespace
