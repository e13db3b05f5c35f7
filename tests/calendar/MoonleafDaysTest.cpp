// The `moonleaf days`, `day`, `terms` and `newmoons` commands, run as a user would.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/common/Subprocess.h"

namespace {

using mltest::ToolRun;

// Goes through the shell, so quoting in `args` follows shell rules; the `''` case below reaches
// the tool as an empty argument.
ToolRun Moonleaf(const std::string& args) { return mltest::RunMoonleaf(args); }

// Splits at each newline; std::getline gives no empty entry after a final newline, so "a\nb\n"
// yields two lines and empty output yields none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first line `days` prints: seventeen names joined by sixteen tabs, the count every data row
// must also keep.
const char kHeader[] =
    "date\tweekday\tlunar_year\tlunar_month\tlunar_day\tleap\tmonth_slot\tmonth_name\tday_name\t"
    "year_ganzhi\tzodiac\tmonth_ganzhi\tday_ganzhi\tterm1_day\tterm1_name\tterm2_day\tterm2_name";

// Each case asks for a one-day range, so the output is the header plus one row. The weekday column
// runs from 1 for Monday to 7 for Sunday, as 2010-02-14 gives 7. The rows for 2050-01-22 and
// 2101-01-28 show lunar_year lagging behind the Gregorian year until the first lunar month begins.
// In the 2020 row, where leap is 1, month_slot is 5 while lunar_month is 4. 1900-01-31 is the
// first date with lunar columns and 2101-01-28 the last.
TEST(MoonleafDays, Lines) {
    const struct {
        const char* date;
        const char* line;
    } kCases[] = {
        {"2010-02-14", "2010-02-14\t7\t2010\t1\t1\t0\t1\t正月\t初一\t庚寅\t虎\t戊寅\t乙未\t4\t立春\t19\t雨水"},
        {"2020-05-23", "2020-05-23\t6\t2020\t4\t1\t1\t5\t四月\t初一\t庚子\t鼠\t辛巳\t丙寅\t5\t立夏\t20\t小满"},
        {"1900-01-31", "1900-01-31\t3\t1900\t1\t1\t0\t1\t正月\t初一\t庚子\t鼠\t戊寅\t甲辰\t6\t小寒\t20\t大寒"},
        {"2050-01-22", "2050-01-22\t6\t2049\t12\t29\t0\t12\t腊月\t廿九\t己巳\t蛇\t丁丑\t壬寅\t5\t小寒\t20\t大寒"},
        {"2050-01-23", "2050-01-23\t7\t2050\t1\t1\t0\t1\t正月\t初一\t庚午\t马\t戊寅\t癸卯\t5\t小寒\t20\t大寒"},
        {"2101-01-28", "2101-01-28\t5\t2100\t12\t29\t0\t12\t腊月\t廿九\t庚申\t猴\t己丑\t乙亥\t5\t小寒\t20\t大寒"},
        // Outside the lunar table: the date and weekday, every other column
        // empty, even where the Gregorian month's solar terms are known.
        {"2101-01-29", "2101-01-29\t6\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"},
        {"2101-09-07", "2101-09-07\t3\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"},
        {"1900-01-30", "1900-01-30\t2\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"},
        {"1899-12-31", "1899-12-31\t7\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"},
        {"2102-01-01", "2102-01-01\t7\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"},
        {"0001-01-01", "0001-01-01\t6\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"},  // Julian weekday rule
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.date);
        const ToolRun r = Moonleaf(std::string("days ") + c.date + " " + c.date);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        const auto lines = Lines(r.out);
        // ASSERT rather than EXPECT, so lines[1] is never read when the tool printed fewer lines.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], kHeader);
        EXPECT_EQ(lines[1], c.line);
    }
}

TEST(MoonleafDays, WholeRangeHasOneLinePerDayWithSeventeenColumns) {
    const ToolRun r = Moonleaf("days 1899-12-01 2101-02-28");
    ASSERT_EQ(r.status, 0);
    const auto lines = Lines(r.out);
    // The header, then the 73412 days from 1900-01-31 to 2101-01-28 that carry lunar columns, the
    // 61 days before them (31 in December 1899, 30 in January 1900) and the 31 after them (3 in
    // January 2101, 28 in February).
    ASSERT_EQ(lines.size(), 1u + 73412 + 61 + 31);
    for (const auto& line : lines) {
        size_t tabs = 0;
        for (char ch : line) tabs += ch == '\t';
        // Sixteen tabs on every line, header included, keeps seventeen columns even on rows whose
        // lunar fields are empty.
        ASSERT_EQ(tabs, 16u) << line;
    }
    EXPECT_EQ(lines[1].substr(0, 10), "1899-12-01");
    EXPECT_EQ(lines.back().substr(0, 10), "2101-02-28");
}

// Each call must exit with status 2, leave stdout empty and write to stderr. The calls cover a
// wrong argument count, unpadded fields, impossible days or months, year 0000, trailing text, a
// bare digit run, an empty word, a sign, and FROM after TO.
TEST(MoonleafDays, MalformedArgumentsAreUsageErrors) {
    const char* kArgs[] = {
        "days", "days 2010-02-14", "days 2010-02-14 2010-02-15 2010-02-16", "days 2010-2-14 2010-02-15",
        "days 2010-02-30 2010-03-01", "days 2010-02-14 2010-13-01", "days 0000-01-01 2010-01-01",
        "days 2010-02-14x 2010-02-15", "days 20100214 20100215", "days '' 2010-02-15", "days abcd-ef-gh 2010-02-15",
        "days -2010-02-14 2010-02-15", "days 2010-02-15 2010-02-14",  // FROM after TO
        "day 2010-02-30", "day 2010-02-14 2010-02-15", "day tomorrow",
    };
    for (const char* args : kArgs) {
        SCOPED_TRACE(args);
        const ToolRun r = Moonleaf(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

// The marked lines are concatenated, so a case that expects one marked line also fails if a second
// line is marked.
TEST(MoonleafInstants, TermsAndNewMoonsOfAYear) {
    const struct {
        const char* args;
        size_t lines;
        const char* first;
        const char* marked;  // a line ending in " ?", or "" when none does
    } kCases[] = {
        {"terms 2010", 24, "2010-01-05 19:08 小寒", ""},
        {"terms 1900", 24, "1900-01-06 02:03 小寒", ""},
        {"terms 2101", 24, "2101-01-05 21:08 小寒", ""},
        {"terms 1951", 24, "1951-01-06 11:30 小寒", "1951-12-23 00:00 冬至 ?"},
        {"terms 2084", 24, "2084-01-05 18:16 小寒", "2084-03-20 00:00 春分 ?"},
        {"newmoons 2023", 12, "2023-01-22 04:53", ""},
        {"newmoons 2057", 13, "2057-01-05 17:49", "2057-09-29 00:00 ?"},
        {"newmoons 2089", 12, "2089-01-12 04:18", "2089-09-04 23:59 ?"},
        {"newmoons 2097", 12, "2097-01-13 23:01", "2097-08-08 00:01 ?"},
        {"newmoons 2101", 12, "2101-01-29 20:26", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = Moonleaf(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines[0], c.first);
        std::string marked;
        for (const auto& line : lines) {
            // The size check keeps compare from getting a position past the end, which would throw
            // std::out_of_range for lines shorter than two characters.
            if (line.size() > 2 && line.compare(line.size() - 2, 2, " ?") == 0) marked += line;
        }
        EXPECT_EQ(marked, c.marked);
    }
}

// Years 1900 and 2101 succeed above while 1899 and 2102 fail here; three or five digits, a letter,
// a sign, an extra argument or no year also give status 2.
TEST(MoonleafInstants, BadYearsAreUsageErrors) {
    for (const char* args : {"terms", "terms 1899", "terms 2102", "terms 210", "terms 20101", "terms 2O10",
                             "newmoons", "newmoons 2010 2011", "newmoons 1899", "newmoons -2010"}) {
        SCOPED_TRACE(args);
        const ToolRun r = Moonleaf(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

// A date outside the lunar table and a call with no date both succeed, so `day` is not limited to
// the range `days` fills in.
TEST(MoonleafDay, AcceptsADateOrToday) {
    // The lines themselves belong to the widget's day model and are tested there.
    for (const char* args : {"day 2033-12-22", "day 1850-01-01", "day"}) {
        SCOPED_TRACE(args);
        const ToolRun r = Moonleaf(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out, "");
    }
}

}  // namespace
