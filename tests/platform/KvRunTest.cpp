// The run harness homedeck and WinMain share: options, script, end of run.
#include "platform/backend/KvRun.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/Clock.h"
#include "tests/common/TempDeviceRoot.h"

namespace {

// Parses `args` (after the program name) with one program option,
// "--level N"; returns the error, empty when parsed.
std::string Parse(KvRun* run, std::vector<std::string> args, std::string* level = nullptr) {
    // Parse expects the program path first; the title check below takes the file name "prog" from
    // this path.
    args.insert(args.begin(), "/some/where/prog");
    std::vector<char*> argv;
    // The pointers are taken after the insert, because inserting could move the strings. `args` is
    // a by-value parameter, so the pointers stay valid for the whole call.
    for (std::string& a : args) argv.push_back(a.data());
    // This is the program-option callback. kUnknown hands the argument back, kBad fails the parse
    // with *error set, and kTaken consumes it. `value` fetches the following argument and returns
    // false when there is none.
    auto own = [&](const std::string& arg, const std::function<bool(std::string*)>& value, std::string* error) {
        if (arg != "--level") return KvRun::Extra::kUnknown;
        std::string v;
        // A missing or empty value after --level is refused.
        if (!value(&v) || v.empty()) {
            *error = "--level needs a number";
            return KvRun::Extra::kBad;
        }
        if (level) *level = v;
        return KvRun::Extra::kTaken;
    };
    std::string error;
    return run->Parse(static_cast<int>(argv.size()), argv.data(), own, &error) ? "" : error;
}

// Seconds round half up to whole milliseconds: 0.0004 s is 0.4 ms and gives 0, 0.0005 gives 1, and
// 1.2346 is 1234.6 ms and gives 1235. 4294968 s is 4294968000 ms, past 2^32 = 4294967296.
TEST(KvRunTest, RunForIsRoundedToTheMillisecondUpToALeapYear) {
    const struct {
        const char* value;
        int64_t ms;  // -1: refused
    } kCases[] = {
        {"0", 0},
        {"61.5", 61500},
        {"0.0004", 0},
        {"0.0005", 1},
        {"1.2346", 1235},
        {"4294968", 4294968000},
        {"31622400", 31622400000},  // 366 days
        {"31622400.001", -1},
        {"-1", -1},
        {"soon", -1},
        {"", -1},
        {"nan", -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        KvRun run;
        const std::string error = Parse(&run, {"--run-for", c.value});
        // A refusal names both the option and the limit, so the user learns the allowed range.
        if (c.ms < 0) {
            EXPECT_NE(error.find("bad --run-for"), std::string::npos) << error;
            EXPECT_NE(error.find("31622400"), std::string::npos) << error;  // the limit is said
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(run.Options().runForMs, c.ms);
        }
    }
    // The usage text carries the same limit.
    EXPECT_NE(std::string(KvRun::kUsage).find("31622400"), std::string::npos);
}

TEST(KvRunTest, CommonAndProgramOptions) {
    KvRun run;
    std::string level;
    // Common options and the program's --level are mixed in one command line. --level sits between
    // common options, so the common parser must hand arguments it does not know to the callback
    // and then carry on.
    EXPECT_EQ(Parse(&run,
                    {"--headless", "--real-time", "--at", "2010-02-14 09:30:00", "--level", "3", "--snapshot", "s.png", "--dump",
                     "--script", "t.txt"},
                    &level),
              "");
    const KvRunOptions& o = run.Options();
    EXPECT_TRUE(o.backend.headless);
    EXPECT_TRUE(o.realTime);
    EXPECT_TRUE(o.backend.hasStart);
    os::LocalStamp at;
    ASSERT_TRUE(os::ParseLocalStamp("2010-02-14 09:30:00", &at));
    EXPECT_EQ(o.backend.start.ms, at.ms);
    EXPECT_EQ(o.backend.title, "prog");  // the program's file name
    EXPECT_EQ(o.snapshot, "s.png");
    EXPECT_TRUE(o.dump);
    EXPECT_EQ(o.script, "t.txt");
    // Without --run-for the duration stays -1.
    EXPECT_EQ(o.runForMs, -1);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(level, "3");

    const struct {
        std::vector<std::string> args;
        const char* error;
    } kBad[] = {
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--level"}, "--level needs a number"},
        {{"--at", "2010-13-01 00:00:00"}, "bad time"},
        {{"--at"}, "--at needs a time"},
        {{"--snapshot"}, "--snapshot needs a file"},
        {{"--script"}, "--script needs a file"},
    };
    for (const auto& c : kBad) {
        SCOPED_TRACE(c.error);
        // Each case gets a fresh KvRun, so no option from an earlier case carries over.
        KvRun bad;
        EXPECT_NE(Parse(&bad, c.args).find(c.error), std::string::npos);
    }
    KvRun help;
    // --help alone parses without error and sets the flag.
    EXPECT_EQ(Parse(&help, {"--help"}), "");
    EXPECT_TRUE(help.Options().help);
}

// Parse only stores the script path, so a missing file or a folder still parses. ReadScript then
// opens and parses the file, and its errors carry the path and the line number.
TEST(KvRunTest, ScriptIsReadAndCheckedBeforeTheRun) {
    const mltest::TempFolder tmp("kvrun");
    const std::string& dir = tmp.Path();
    std::ofstream(dir + "/good") << "# a tap\n100 down 1 2\n150 up 1 2\n";
    std::ofstream(dir + "/bad") << "100 down 1 2\n200 wiggle 3 4\n";
    const struct {
        std::string path;
        const char* error;  // empty: read
    } kCases[] = {
        {dir + "/good", ""},
        {dir + "/bad", "/bad: line 2: unknown action \"wiggle\""},
        {dir + "/missing", "cannot read the script"},
        {dir, "cannot read the script"},  // a folder is no script
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        KvRun run;
        ASSERT_EQ(Parse(&run, {"--script", c.path}), "");
        std::string error;
        EXPECT_EQ(run.ReadScript(&error), *c.error == 0);
        // For the good file the expected error is empty, and find of an empty string always
        // matches, so there only the return value is checked.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A leap year of virtual time runs to its deadline (longer than a timer's
// 32-bit period), where the outputs are written, the program's own end runs
// and the loop quits.
TEST(KvRunTest, LeapYearOfVirtualTimeEndsAtTheDeadline) {
    const mltest::TempFolder tmp("kvrun");
    const std::string snapshot = tmp.File("end.png");
    KvRun run;
    ASSERT_EQ(Parse(&run, {"--headless", "--at", "2012-01-01 00:00:00", "--run-for", "31622400", "--snapshot",
                           snapshot}),
              "");
    std::string note;
    // Open must succeed before Loop(), Start and Run are used.
    ASSERT_TRUE(run.Open(KvRun::Untimed::kEndWhenIdle, &note));
    EXPECT_TRUE(run.Headless());
    KvMessageLoop& loop = run.Loop();
    const uint64_t start = loop.Now();
    uint64_t endedAt = 0;
    bool snapshotAtEnd = false;
    // The callback is the program's own end. It records the virtual time and whether the snapshot
    // already exists at that moment.
    run.Start([&] {
        endedAt = loop.Now();
        snapshotAtEnd = std::filesystem::exists(snapshot);
    });
    EXPECT_EQ(loop.Run(), 0);
    // 31622400000 ms is more than seven times 2^32 ms.
    EXPECT_EQ(endedAt - start, 31622400000u);
    EXPECT_TRUE(snapshotAtEnd);  // written before the program's end ran
    // 2012 is a leap year, so 366 days from 2012-01-01 00:00:00 land exactly on 2013-01-01.
    const SYSTEMTIME now = os::ToSystemTime(run.Loop().Backend().Clock().Now());
    EXPECT_EQ(now.wYear, 2013);
    EXPECT_EQ(now.wMonth, 1);
    EXPECT_EQ(now.wDay, 1);
    // Finish returns true here; the next test shows it returning false when the snapshot cannot be
    // written.
    EXPECT_TRUE(run.Finish());
}

TEST(KvRunTest, SnapshotThatCannotBeWrittenFailsTheRun) {
    KvRun run;
    // The folder does not exist, so writing the snapshot at the end must fail.
    ASSERT_EQ(Parse(&run, {"--headless", "--snapshot", "/nonexistent-folder/x.png"}), "");
    std::string note;
    ASSERT_TRUE(run.Open(KvRun::Untimed::kEndWhenIdle, &note));
    run.Start();
    EXPECT_EQ(run.Loop().Run(), 0);  // nothing to wait for: the run ends
    // Open and the loop still succeed; the failed snapshot shows only in Finish.
    EXPECT_FALSE(run.Finish());
}

}  // namespace
