// Clock, window timer table and process start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/os/Clock.h"
#include "platform/os/DeviceFiles.h"
#include "platform/os/FileOpen.h"
#include "platform/os/Process.h"
#include "platform/os/Timers.h"
#include "tests/common/TempDeviceRoot.h"

namespace {

// Each text is parsed, turned into a SYSTEMTIME, printed back and turned into a stamp again, so
// both directions must agree to the millisecond.
TEST(Clock, CalendarConversionRoundTripsAndKnowsWeekdays) {
    const struct {
        const char* text;
        int wday;  // 0 = Sunday
    } kCases[] = {
        {"1970-01-01 00:00:00", 4},
        {"2010-02-14 23:59:58", 0},  // a Sunday
        {"2000-02-29 12:00:00", 2},
        {"1601-01-01 00:00:00", 1},
        {"2049-12-31 23:59:59", 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        os::LocalStamp s;
        ASSERT_TRUE(os::ParseLocalStamp(c.text, &s));
        SYSTEMTIME st = os::ToSystemTime(s);
        EXPECT_EQ(st.wDayOfWeek, c.wday);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
                      st.wMinute, st.wSecond);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(os::FromSystemTime(st).ms, s.ms);
    }
    // Every day of 1900..2100 steps by exactly one calendar day.
    os::LocalStamp s;
    ASSERT_TRUE(os::ParseLocalStamp("1900-01-01", &s));
    SYSTEMTIME prev = os::ToSystemTime(s);
    // 73414 days is 201 years × 365 plus 49 leap days (1904 to 2096; 1900 and 2100 are not leap
    // years), so the walk ends on 2101-01-01.
    for (int i = 0; i < 73414; ++i) {
        // 86400000 ms is one day.
        s.ms += 86400000;
        SYSTEMTIME st = os::ToSystemTime(s);
        bool nextDay = st.wDay == prev.wDay + 1 && st.wMonth == prev.wMonth && st.wYear == prev.wYear;
        // A first of the month is the next day after a month's end or, in January, after the
        // year's end.
        bool nextMonth = st.wDay == 1 && (st.wMonth == prev.wMonth + 1 || (st.wMonth == 1 && st.wYear == prev.wYear + 1));
        ASSERT_TRUE(nextDay || nextMonth) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
        // The weekday also moves on by one each day, wrapping from Saturday (6) to Sunday (0).
        ASSERT_EQ(st.wDayOfWeek, (prev.wDayOfWeek + 1) % 7);
        prev = st;
    }
}

TEST(Clock, ParseRejectsMalformedTimes) {
    // Each is refused: 30 February, month 13, hour 24, second 60, an unpadded month, empty or
    // non-digit text, and a date before 1601.
    for (const char* bad : {"2010-02-30 00:00:00", "2010-13-01", "2010-02-14 24:00:00", "2010-2-14", "", "abcd-ef-gh",
                            "2010-02-14 23:59:60", "1600-12-31"}) {
        SCOPED_TRACE(bad);
        os::LocalStamp s;
        EXPECT_FALSE(os::ParseLocalStamp(bad, &s));
    }
}

TEST(Clock, InjectedVirtualClockDrivesGetLocalTimeAndTickCount) {
    os::LocalStamp start;
    ASSERT_TRUE(os::ParseLocalStamp("2010-02-14 23:59:58", &start));
    os::VirtualClock clock(start);
    // The clock is installed process-wide, so GetTickCount and GetLocalTime read it until it is
    // cleared below, before the local clock goes out of scope.
    os::SetClock(&clock);
    DWORD t0 = GetTickCount();
    // 23:59:58 plus 2.5 s is 00:00:00.500 on Monday 2010-02-15.
    clock.Advance(2500);
    SYSTEMTIME st;
    GetLocalTime(&st);
    EXPECT_EQ(GetTickCount() - t0, 2500u);
    EXPECT_EQ(st.wYear, 2010);
    EXPECT_EQ(st.wMonth, 2);
    EXPECT_EQ(st.wDay, 15);
    EXPECT_EQ(st.wDayOfWeek, 1);
    EXPECT_EQ(st.wSecond, 0);
    EXPECT_EQ(st.wMilliseconds, 500);
    clock.AdvanceTo(0);  // never backwards
    EXPECT_EQ(GetTickCount() - t0, 2500u);
    os::SetClock(nullptr);

    // The shifted clock starts at its moment and runs on in real time.
    os::ShiftedClock shifted(start);
    // After a 20 ms sleep the shifted clock has moved at least 20 ms; the 5000 ms bound only
    // leaves room for scheduling delay.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int64_t ran = shifted.Now().ms - start.ms;
    EXPECT_GE(ran, 20);
    EXPECT_LT(ran, 5000);
}

TEST(TimerTable, DueOrderPeriodsAndLateTicks) {
    // Timers are keyed by owner pointer and id; the owners here are just the addresses of two
    // ints.
    os::TimerTable t;
    int a = 0, b = 0;
    t.Set(&a, 1, 100, 0);
    t.Set(&b, 1, 100, 0);  // same id, other window: a separate timer
    t.Set(&a, 2, 5, 0);    // below the minimum: 10 ms
    uint64_t due = 0;
    ASSERT_TRUE(t.NextDue(&due));
    EXPECT_EQ(due, 10u);
    const void* w;
    uint32_t id;
    std::vector<std::pair<const void*, uint32_t>> fired;
    // PopDue returns one due timer per call, so the inner loop drains every timer due at `now`.
    // (a,2) fires nine times before 100 ms, so the three timers due at 100 ms become entries 9 to
    // 11.
    for (uint64_t now = 0; now <= 100; now += 10)
        while (t.PopDue(now, &w, &id)) fired.push_back({w, id});
    // 10 of (a,2); at 100 ms the three due timers fire in the order they were set.
    ASSERT_EQ(fired.size(), 12u);
    EXPECT_EQ(fired[9], std::make_pair(static_cast<const void*>(&a), 1u));
    EXPECT_EQ(fired[10], std::make_pair(static_cast<const void*>(&b), 1u));
    EXPECT_EQ(fired[11], std::make_pair(static_cast<const void*>(&a), 2u));

    // A loop that comes back late gets one tick, not a burst.
    EXPECT_TRUE(t.Kill(&a, 2));
    // At 1000 ms, nine periods of (a,1) and (b,1) have passed, yet each pops once.
    int n = 0;
    while (t.PopDue(1000, &w, &id)) ++n;
    EXPECT_EQ(n, 2);  // (a,1) and (b,1) once each
    ASSERT_TRUE(t.NextDue(&due));
    // The next due time is counted from the late firing, 1000 + 100, and not from the missed
    // schedule.
    EXPECT_EQ(due, 1100u);
    // KillAll removes only the given owner's timers.
    t.KillAll(&a);
    EXPECT_FALSE(t.Has(&a, 1));
    EXPECT_TRUE(t.Has(&b, 1));
}

// Each test runs with a temporary device root, so device paths such as \Widgets map into dir_.
// device_ is declared before dir_, so it exists when dir_ is initialized from it.
class ProcessTest : public ::testing::Test {
protected:
    // A program that writes its own name into `marker`.
    void MakeProgram(const std::string& path, const std::string& marker) {
        // The script records $0, the path it was started by, so the test can see which file ran.
        std::ofstream(path) << "#!/bin/sh\necho \"$0\" > '" << marker << "'\n";
        chmod(path.c_str(), 0755);
    }
    bool WaitFor(const std::string& path) {
        // The program runs on its own, so this polls for up to 400 × 5 ms = 2 s for the marker to
        // appear with content.
        for (int i = 0; i < 400; ++i) {
            struct stat st;
            if (stat(path.c_str(), &st) == 0 && st.st_size > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    const mltest::TempDeviceRoot device_{"ml-proc"};
    const std::string dir_ = device_.Root();
};

TEST_F(ProcessTest, StartsByDevicePathWithExeFallback) {
    // Only an extensionless file exists; the request names Brimwell.exe and must fall back to it.
    mkdir((dir_ + "/Widgets").c_str(), 0755);
    MakeProgram(dir_ + "/Widgets/Brimwell", dir_ + "/ran");
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(u"\\Widgets\\Brimwell.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               nullptr, &pi));
    EXPECT_NE(pi.dwProcessId, 0u);
    ASSERT_TRUE(WaitFor(dir_ + "/ran"));
    std::string ran;
    std::getline(std::ifstream(dir_ + "/ran"), ran);
    // The marker shows that the extensionless native file was the one that ran.
    EXPECT_EQ(ran, dir_ + "/Widgets/Brimwell");
}

TEST_F(ProcessTest, MissingOrNonExecutableProgramStartsNothing) {
    std::ofstream(dir_ + "/plain.exe") << "not a program";
    // None of these may start: a path with no file behind it, an empty path, a plain file named
    // .exe, and a folder.
    for (const char16_t* path : {u"\\Disk\\Programs\\Tools\\Q5Calendar\\Q5Calendar.exe", u"", u"\\plain.exe",
                                 u"\\Widgets"}) {
        SCOPED_TRACE(std::string(path, path + std::char_traits<char16_t>::length(path)));
        EXPECT_EQ(os::StartProcess(path), 0);
        // CreateProcessW is given no process-info pointer here and must still just return false.
        EXPECT_FALSE(CreateProcessW(path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
    }
    EXPECT_FALSE(CreateProcessW(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(ProcessTest, FilesOpenBySizeAndDeleteByDevicePath) {
    FILE* f = _wfopen(u"\\note.txt", u"wb");
    ASSERT_NE(f, nullptr);
    // The two characters are six bytes in UTF-8, which FileSize and fread below count.
    std::fputs("农历", f);
    std::fclose(f);
    EXPECT_TRUE(os::FileExists(u"\\note.txt"));
    EXPECT_EQ(os::FileSize(u"\\note.txt"), 6);
    f = os::OpenFile(u"\\note.txt", "rb");
    ASSERT_NE(f, nullptr);
    char buf[16] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 6u);
    std::fclose(f);
    EXPECT_STREQ(buf, "农历");
    EXPECT_TRUE(os::DeleteFile(u"\\note.txt"));
    // After the delete, opening for reading fails.
    EXPECT_EQ(_wfopen(u"\\note.txt", u"rb"), nullptr);
    EXPECT_EQ(_wfopen(u"\\missing\\x.txt", u"wb"), nullptr);  // no folder: nothing created
    // A null path is refused.
    EXPECT_EQ(_wfopen(nullptr, u"rb"), nullptr);
    // A mode with a non-ASCII character is refused.
    EXPECT_EQ(_wfopen(u"\\x", u"r\u00e9"), nullptr);
}

}  // namespace
