/*
 * Converts between LocalStamp milliseconds and SYSTEMTIME fields by way of day counts from
 * 1970-01-01, parses fixed-layout date strings, and holds the process-wide clock pointer.
 * GetLocalTime and GetTickCount read whatever GetClock returns, which is a static SystemClock when
 * none is set. SystemClock and ShiftedClock both tick from CLOCK_MONOTONIC. SystemClock reads the
 * real-time clock in the local zone, while ShiftedClock adds the monotonic time elapsed since its
 * construction to its start stamp.
 */
#include "platform/os/Clock.h"

#include <ctime>

#include "calendar/Gregorian.h"

namespace os {

namespace {

// Days from 1970-01-01 to y-m-d (proleptic Gregorian), after H. Hinnant's
// days_from_civil.
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counting years from March puts the leap day at the end of the year, so January and February
    // belong to the previous year.
    y -= m <= 2;
    // Floors the division for negative years, so each 400-year era starts at a multiple of 400.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);            // [0, 399]
    // Days since 1 March: m = 3, d = 1 gives 0, and m = 4, d = 1 gives (153 + 2) / 5 = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // [0, 146096]
    // An era holds 146097 days; subtracting 719468 makes 1970-01-01 come out as 0, which the
    // assertion below checks.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(2000, 3, 1) == 11017);

constexpr void CivilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);                // [0, 146096]
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    const unsigned mp = (5 * doy + 2) / 153;                                     // [0, 11]
    *d = doy - (153 * mp + 2) / 5 + 1;                                           // [1, 31]
    *m = mp < 10 ? mp + 3 : mp - 9;                                              // [1, 12]
    *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

constexpr int64_t kMsPerDay = 86400000;

// Rounds towards minus infinity, unlike /: FloorDiv(-1, 86400000) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

uint64_t MonotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

SystemClock gSystemClock;
Clock* gClock = nullptr;

}  // namespace

SYSTEMTIME ToSystemTime(LocalStamp stamp) {
    // Example: ms = -1 gives days -1 and msOfDay 86399999, the last millisecond of the day before
    // 1970-01-01.
    int64_t days = FloorDiv(stamp.ms, kMsPerDay);
    int64_t msOfDay = stamp.ms - days * kMsPerDay;  // [0, 86399999]
    int64_t y;
    unsigned m, d;
    CivilFromDays(days, &y, &m, &d);
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    // 1970-01-01 was a Thursday (4).
    st.wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);
    st.wHour = static_cast<WORD>(msOfDay / 3600000);
    st.wMinute = static_cast<WORD>(msOfDay / 60000 % 60);
    st.wSecond = static_cast<WORD>(msOfDay / 1000 % 60);
    st.wMilliseconds = static_cast<WORD>(msOfDay % 1000);
    return st;
}

LocalStamp FromSystemTime(const SYSTEMTIME& st) {
    int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay);
    return LocalStamp{days * kMsPerDay + st.wHour * 3600000LL + st.wMinute * 60000LL + st.wSecond * 1000LL +
                      st.wMilliseconds};
}

bool ParseLocalStamp(std::string_view text, LocalStamp* out) {
    // Fixed layout: YYYY-MM-DD[ HH:MM:SS]
    auto num = [&](size_t pos, size_t len, int* v) {
        if (pos + len > text.size()) return false;
        int n = 0;
        for (size_t i = pos; i < pos + len; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            n = n * 10 + (text[i] - '0');
        }
        *v = n;
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0;
    // Only the two exact lengths are accepted, so trailing text or a partial time fails.
    if (text.size() != 10 && text.size() != 19) return false;
    if (!num(0, 4, &y) || text[4] != '-' || !num(5, 2, &mo) || text[7] != '-' || !num(8, 2, &d)) return false;
    if (text.size() == 19) {
        if ((text[10] != ' ' && text[10] != 'T') || !num(11, 2, &h) || text[13] != ':' || !num(14, 2, &mi) ||
            text[16] != ':' || !num(17, 2, &s))
            return false;
    }
    // The day is checked against MonthLength, so February 29 in a common year is rejected; with
    // four digits the year cannot exceed 9999.
    if (y < 1601 || mo < 1 || mo > 12 || d < 1 || d > calendar::MonthLength(y, mo) || h > 23 || mi > 59 || s > 59)
        return false;
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    *out = FromSystemTime(st);
    return true;
}

uint64_t SystemClock::TickMs() { return MonotonicMs(); }

LocalStamp SystemClock::Now() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local;
    time_t secs = ts.tv_sec;
    localtime_r(&secs, &local);
    // Local wall time = UTC + the zone's offset at that moment.
    int64_t ms = (static_cast<int64_t>(secs) + local.tm_gmtoff) * 1000 + ts.tv_nsec / 1000000;
    return LocalStamp{ms};
}

ShiftedClock::ShiftedClock(LocalStamp start) : start_(start), startTick_(MonotonicMs()) {}

uint64_t ShiftedClock::TickMs() { return MonotonicMs(); }

LocalStamp ShiftedClock::Now() {
    // Only monotonic elapsed time is added, so changes to the system's clock after construction do
    // not move this clock.
    return LocalStamp{start_.ms + static_cast<int64_t>(MonotonicMs() - startTick_)};
}

VirtualClock::VirtualClock(LocalStamp start, uint64_t tickStart)
    : start_(start), tickStart_(tickStart), tick_(tickStart) {}

Clock& GetClock() { return gClock ? *gClock : gSystemClock; }

void SetClock(Clock* clock) { gClock = clock; }

}  // namespace os

void GetLocalTime(SYSTEMTIME* st) {
    if (st) *st = os::ToSystemTime(os::GetClock().Now());
}

DWORD GetTickCount() { return static_cast<DWORD>(os::GetClock().TickMs()); }
