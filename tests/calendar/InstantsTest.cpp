// The compiled-in instants of solar terms and new moons against the other
// tables of the engine and against a few published instants.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "calendar/Instants.h"
#include "calendar/LunarDate.h"
#include "calendar/LunarTables.h"

namespace {

using calendar::Instant;

int64_t Minutes(const Instant& at) { return int64_t{DayNumber(at.date)} * 1440 + at.hour * 60 + at.minute; }

std::string Text(const Instant& at) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d%s", at.date.year, at.date.month, at.date.day,
                  at.hour, at.minute, at.doubtful ? " ?" : "");
    return text;
}

// Every term lies on the day the solar-term table gives, the 24 follow each
// other 14.7..16 days apart, and both sides agree on the year's range.
TEST(Instants, SolarTermsFollowTheTermTable) {
    Instant terms[24];
    int64_t previous = -1;
    for (int32_t year = calendar::kTermFirstYear; year <= calendar::kTermLastYear; ++year) {
        SCOPED_TRACE(year);
        ASSERT_TRUE(calendar::SolarTermInstants(year, terms));
        for (int32_t i = 0; i < 24; ++i) {
            const Instant& t = terms[i];
            LunarDate day(t.date.year, t.date.month, t.date.day);
            const SolarTermPair* pair = day.SolarTerms();
            ASSERT_EQ(t.date.month, i / 2 + 1);
            ASSERT_EQ(static_cast<uint32_t>(t.date.day), i % 2 == 0 ? pair->firstDay : pair->secondDay);
            ASSERT_LT(t.hour, 24);
            ASSERT_LT(t.minute, 60);
            if (previous >= 0) {
                ASSERT_GE(Minutes(t) - previous, 14 * 1440 + 1000) << Text(t);
                ASSERT_LE(Minutes(t) - previous, 16 * 1440) << Text(t);
            }
            previous = Minutes(t);
        }
    }
    EXPECT_FALSE(calendar::SolarTermInstants(calendar::kTermFirstYear - 1, terms));
    EXPECT_FALSE(calendar::SolarTermInstants(calendar::kTermLastYear + 1, terms));
}

// Every new moon is the first day of a lunar month and every first day of a
// month has its new moon, except three months of 1914-1920 that the official
// calendar began a day early (Beijing local mean time).
TEST(Instants, NewMoonsStartTheLunarMonths) {
    const std::set<std::string> kLocalMeridian = {"1914-11-18 00:01", "1916-02-04 00:05", "1920-11-11 00:04"};
    std::set<int32_t> moonDays;
    Instant moons[13];
    int64_t previous = -1;
    for (int32_t year = calendar::kTermFirstYear; year <= calendar::kTermLastYear; ++year) {
        SCOPED_TRACE(year);
        const int32_t count = calendar::NewMoonInstants(year, moons);
        ASSERT_TRUE(count == 12 || count == 13);
        for (int32_t i = 0; i < count; ++i) {
            const Instant& m = moons[i];
            ASSERT_EQ(m.date.year, year);
            // Synodic months run 29.27..29.83 days.
            if (previous >= 0) {
                ASSERT_GE(Minutes(m) - previous, 29 * 1440 + 380) << Text(m);
                ASSERT_LE(Minutes(m) - previous, 29 * 1440 + 1200) << Text(m);
            }
            previous = Minutes(m);
            moonDays.insert(DayNumber(m.date) - (kLocalMeridian.count(Text(m)) ? 1 : 0));
        }
    }
    EXPECT_EQ(calendar::NewMoonInstants(calendar::kTermFirstYear - 1, moons), 0);
    EXPECT_EQ(calendar::NewMoonInstants(calendar::kTermLastYear + 1, moons), 0);

    int32_t firstDays = 0;
    calendar::SystemTime t{1900, 1, 0, 31};
    for (int32_t n = DayNumber(LunarDate::kFirstDate); n <= DayNumber(LunarDate::kLastDate);
         ++n, StepDay(&t, false)) {
        LunarDate day(t.year, t.month, t.day);
        day.ToLunar();
        ASSERT_TRUE(day.IsConverted());
        const bool first = day.lunarDay == 1;
        firstDays += first;
        ASSERT_EQ(first, moonDays.count(n) == 1) << t.year << "-" << t.month << "-" << t.day;
    }
    EXPECT_EQ(firstDays, 2486);
}

// Published instants (Beijing time), and every instant the generator found
// within the doubt margin of midnight: exactly these carry the flag.
TEST(Instants, KnownInstantsAndTheDoubtfulOnes) {
    std::vector<std::string> doubtful;
    std::set<std::string> all;
    Instant buffer[24];
    for (int32_t year = calendar::kTermFirstYear; year <= calendar::kTermLastYear; ++year) {
        calendar::SolarTermInstants(year, buffer);
        for (int32_t i = 0; i < 24; ++i) {
            const std::string text = Text(buffer[i]) + " " + std::to_string(i);
            all.insert(text);
            if (buffer[i].doubtful) doubtful.push_back(text);
        }
        const int32_t count = calendar::NewMoonInstants(year, buffer);
        for (int32_t i = 0; i < count; ++i) {
            all.insert(Text(buffer[i]) + " moon");
            if (buffer[i].doubtful) doubtful.push_back(Text(buffer[i]) + " moon");
        }
    }
    for (const char* known : {
             "2010-02-04 06:47 2",    // 立春
             "2024-03-20 11:06 5",    // 春分
             "2000-12-21 21:37 23",   // 冬至
             "2023-01-22 04:53 moon", // New Year 2023
             "2009-07-22 10:34 moon", // total solar eclipse; 02:34:36 UTC
         }) {
        EXPECT_EQ(all.count(known), 1u) << known;
    }
    const std::vector<std::string> kDoubtful = {
        "1951-12-23 00:00 ? 23",    // 冬至, 1.5 s after midnight
        "2083-02-03 23:59 ? 2",     // 立春
        "2084-03-20 00:00 ? 5",     // 春分
        "2093-11-06 23:57 ? 20",    // 立冬
        "2057-09-29 00:00 ? moon",
        "2089-09-04 23:59 ? moon",
        "2097-08-08 00:01 ? moon",
    };
    EXPECT_EQ(std::set<std::string>(doubtful.begin(), doubtful.end()),
              std::set<std::string>(kDoubtful.begin(), kDoubtful.end()));
}

}  // namespace
