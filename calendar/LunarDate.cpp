#include "calendar/LunarDate.h"

#include <array>
#include <string_view>

#include "calendar/LunarTables.h"

namespace {

constexpr int32_t LeapMonthOf(uint32_t word) { return static_cast<int32_t>(word & 0xF); }

// Length of regular month m (1..12) of lunar year `word`.     // 29 or 30
constexpr int32_t RegularMonthLength(uint32_t word, int32_t m) {
    return (word >> (16 - m)) & 1 ? 30 : 29;
}

constexpr int32_t LeapMonthLength(uint32_t word) { return (word & 0x10000) ? 30 : 29; }

// Days of the lunar year: its twelve months plus the leap month.  // 353..385
constexpr int32_t YearLength(uint32_t word) {
    int32_t days = 0;
    for (int32_t m = 1; m <= 12; ++m) days += RegularMonthLength(word, m);
    if (LeapMonthOf(word)) days += LeapMonthLength(word);
    return days;
}

// Day offset (days since 1900-01-31) of the first day of every lunar year
// kFirstYear..kLastYear; the last entry is the end of the table.
constexpr std::array<int32_t, calendar::kYearCount + 1> MakeYearStarts() {
    std::array<int32_t, calendar::kYearCount + 1> starts{};
    for (int32_t i = 0; i < calendar::kYearCount; ++i) starts[i + 1] = starts[i] + YearLength(LunarYearTable[i]);
    return starts;
}
constexpr auto kYearStart = MakeYearStarts();

// The day offset is measured from this date, the first day of lunar 1900.
constexpr SolarDate kEpoch = {1900, 1, 31, 0};

// Proleptic Gregorian ordinal for the compile-time range check below.
constexpr int32_t Ordinal(SolarDate d) {
    constexpr int32_t kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int32_t y = d.year - 1;
    return 365 * y + y / 4 - y / 100 + y / 400 + kBefore[d.month - 1] +
           (d.month > 2 && calendar::IsLeapYear(d.year) ? 1 : 0) + d.day;
}
static_assert(Ordinal(LunarDate::kFirstDate) == Ordinal(kEpoch), "the range starts on the epoch");
static_assert(Ordinal(kEpoch) + kYearStart[calendar::kYearCount] - 1 == Ordinal(LunarDate::kLastDate),
              "LunarDate::kLastDate must be the last day of the lunar table");

bool InLunarTable(int32_t lunarYear) {
    return lunarYear >= calendar::kFirstYear && lunarYear < calendar::kFirstYear + calendar::kYearCount;
}

// A Gan-Zhi name: one stem character followed by one branch character.
CKvStringW GanZhiName(int32_t stem, int32_t branch) {
    const char16_t text[2] = {HeavenlyStems[stem][0], EarthlyBranches[branch][0]};
    return CKvStringW(std::u16string_view(text, 2));
}

}  // namespace

LunarDate::LunarDate(int32_t year, int32_t month, int32_t day)
    : BaseDate(kEpoch),
      solar{year, month, day, WeekdayOf(year, month, day)},
      lunarYear(year),
      lunarMonth(-1),
      lunarDay(-1),
      monthSlot(0),
      solarTerms{0, u"", 0, u""},
      yearDays(0),
      monthDays{} {
    BaseDate.weekday = WeekdayOf(BaseDate.year, BaseDate.month, BaseDate.day);
    if (constructionHook_) constructionHook_();
}

void LunarDate::ToLunar() {
    lunarYear = solar.year;
    lunarMonth = -1;
    lunarDay = -1;
    monthSlot = 0;
    if (!calendar::IsValidSolarDate(solar.year, solar.month, solar.day)) return;
    const int32_t offset = DaysBetween(solar, BaseDate);
    if (offset < 0 || offset >= kYearStart[calendar::kYearCount]) return;

    // Year: lunar years average 365.24 days and a year start never drifts
    // more than a month from that mean, so the guess is off by at most one.
    int32_t y = static_cast<int32_t>(static_cast<int64_t>(offset) * 10000 / 3652425);  // 0..kYearCount - 1
    if (y > calendar::kYearCount - 1) y = calendar::kYearCount - 1;
    while (kYearStart[y] > offset) --y;
    while (kYearStart[y + 1] <= offset) ++y;
    int32_t rest = offset - kYearStart[y];  // 0..384

    // Month slots in year order, the leap month after its predecessor.
    const uint32_t word = LunarYearTable[y];
    const int32_t leap = LeapMonthOf(word);
    int32_t slot = 1;
    for (int32_t m = 1; m <= 12; ++m) {
        int32_t len = RegularMonthLength(word, m);
        if (rest < len) {
            lunarMonth = m;
            break;
        }
        rest -= len;
        ++slot;
        if (m == leap) {
            len = LeapMonthLength(word);
            if (rest < len) {
                lunarMonth = m;
                break;
            }
            rest -= len;
            ++slot;
        }
    }
    lunarYear = calendar::kFirstYear + y;
    monthSlot = slot;       // 1..13
    lunarDay = rest + 1;    // 1..30
}

void LunarDate::LoadMonthLengths() {
    if (!InLunarTable(lunarYear)) {
        for (auto& d : monthDays) d = 0;
        return;
    }
    calendar::MonthLengthsOfWord(LunarYearTable[lunarYear - calendar::kFirstYear], monthDays);
}

bool LunarDate::IsLeapMonth() const {
    if (!IsConverted()) return false;
    const int32_t leap = LeapMonthOf(LunarYearTable[lunarYear - calendar::kFirstYear]);
    return lunarMonth == leap && lunarMonth != monthSlot;
}

CKvStringW LunarDate::MonthName() const {
    if (!IsConverted()) return CKvStringW();
    return CKvStringW(LunarMonthNames[lunarMonth - 1]);
}

CKvStringW LunarDate::DayName() const {
    if (!IsConverted()) return CKvStringW();
    return CKvStringW(LunarDayNames[lunarDay - 1]);
}

const SolarTermPair* LunarDate::SolarTerms() {
    solarTerms = {0, u"", 0, u""};
    if (solar.year < calendar::kTermFirstYear || solar.year >= calendar::kTermFirstYear + calendar::kTermYearCount ||
        solar.month < 1 || solar.month > 12) {
        return &solarTerms;
    }
    const int32_t row = solar.year - calendar::kTermFirstYear;  // 0..kTermYearCount - 1
    const uint8_t b = SolarTermTable[row * 12 + solar.month - 1];
    solarTerms.firstDay = 15u - (b >> 4);     // 3..9
    solarTerms.secondDay = 15u + (b & 0xFu);  // 18..24
    solarTerms.firstName = SolarTermNames[2 * (solar.month - 1)];
    solarTerms.secondName = SolarTermNames[2 * (solar.month - 1) + 1];
    return &solarTerms;
}

// Position of the converted lunar year in the sixty-year cycle; lunar year 4
// is 甲子, and lunarYear >= 1900 keeps the remainder positive.   // 0..59
int32_t LunarDate::YearCycle() const { return (lunarYear - 4) % 60; }

CKvStringW LunarDate::YearGanZhi(uint8_t* stem, uint8_t* branch) const {
    if (!IsConverted()) return CKvStringW();
    const int32_t k = YearCycle();
    if (stem) *stem = static_cast<uint8_t>(k % 10);
    if (branch) *branch = static_cast<uint8_t>(k % 12);
    return GanZhiName(k % 10, k % 12);
}

CKvStringW LunarDate::Zodiac(uint8_t* branch) const {
    if (!IsConverted()) return CKvStringW();
    const int32_t b = YearCycle() % 12;
    if (branch) *branch = static_cast<uint8_t>(b);
    return CKvStringW(ZodiacNames[b]);
}

CKvStringW LunarDate::MonthGanZhi() const {
    if (!IsConverted()) return CKvStringW();
    const int32_t g = YearCycle() % 10;            // the year's stem
    const int32_t m = lunarMonth;                  // 1..12
    const int32_t s = (m + 1 + 2 * (g % 5)) % 10;  // month 1 of a 甲/己 year is 丙寅
    return GanZhiName(s, (m + 1) % 12);  // month 1 is 寅, 11 子, 12 丑
}

CKvStringW LunarDate::DayGanZhi(uint8_t* stem, uint8_t* branch) const {
    if (!IsConverted()) return CKvStringW();
    const int32_t offset = DaysBetween(solar, BaseDate);  // 0..days of the table - 1
    const int32_t k = (offset + 40) % 60;                 // 1900-02-20 (offset 20) is 甲子
    if (stem) *stem = static_cast<uint8_t>(k % 10);
    if (branch) *branch = static_cast<uint8_t>(k % 12);
    return GanZhiName(k % 10, k % 12);
}
