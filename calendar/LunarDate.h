// The engine's day object: one Gregorian date converted to the Chinese lunar
// calendar, then asked for its names, solar terms, Gan-Zhi and zodiac.
// Short-lived, on the caller's stack; owns nothing on the heap and does no
// I/O. The day's festivals are asked of a store (festivals/day/DayFestivals.h).
#pragma once
#include <cstdint>

#include "calendar/SolarDate.h"
#include "platform/kv/base/KvString.h"

// The two solar terms of a Gregorian month. A day of 0 (and an empty name)
// means the term is unknown: the year lies outside
// calendar::kTermFirstYear..kTermLastYear.
struct SolarTermPair {
    uint32_t firstDay;
    const char16_t* firstName;
    uint32_t secondDay;
    const char16_t* secondName;
};

class LunarDate {
public:
    // First and last Gregorian days the lunar year table covers (the first
    // and last day of lunar years calendar::kFirstYear..kLastYear; checked
    // against the table at compile time).
    static constexpr SolarDate kFirstDate = {1900, 1, 31, 3};
    static constexpr SolarDate kLastDate = {2101, 1, 28, 5};

    // Not yet converted; runs the construction hook when one is installed.
    LunarDate(int32_t year, int32_t month, int32_t day);

    // A function every constructor calls, null by default. The widget
    // installs one that makes its festival store exist, so the first day it
    // computes finds its list loaded. Process-wide, UI thread only.
    using ConstructionHook = void (*)();
    static void SetConstructionHook(ConstructionHook hook) { constructionHook_ = hook; }

    // Fills lunarYear, lunarMonth, lunarDay and monthSlot. A date outside
    // kFirstDate..kLastDate (or not a real Gregorian date) stays not
    // converted: lunarMonth and lunarDay stay -1, every lunar text is empty.
    void ToLunar();
    bool IsConverted() const { return lunarMonth > 0; }

    // Fills monthDays for lunarYear (year order, the leap month in its place,
    // 13th byte 0 without a leap month); all zero outside the table's years.
    void LoadMonthLengths();
    // True when the converted date lies in its year's leap month.
    bool IsLeapMonth() const;
    // Names of lunarMonth ("正月".."腊月") and lunarDay ("初一".."三十");
    // empty when not converted. A leap month is named like the regular one.
    CKvStringW MonthName() const;
    CKvStringW DayName() const;

    // The solar terms of the Gregorian month (year calendar::kTermFirstYear..
    // kTermLastYear), refilled into solarTerms on every call; depends only on
    // the Gregorian year and month.
    const SolarTermPair* SolarTerms();
    // Gan-Zhi of the lunar year, e.g. "庚寅"; optional stem/branch indexes.
    CKvStringW YearGanZhi(uint8_t* stem = nullptr, uint8_t* branch = nullptr) const;
    // Zodiac animal of the lunar year, e.g. "虎"; optional branch index.
    CKvStringW Zodiac(uint8_t* branch = nullptr) const;
    // Gan-Zhi of the lunar month (a leap month has its predecessor's).
    CKvStringW MonthGanZhi() const;
    // Gan-Zhi of the day; optional stem/branch indexes.
    CKvStringW DayGanZhi(uint8_t* stem = nullptr, uint8_t* branch = nullptr) const;
    // The Gan-Zhi and zodiac queries return an empty text and leave their
    // index outputs unwritten when the object is not converted.

    SolarDate BaseDate;      // the epoch 1900-01-31
    SolarDate solar;         // the date described, weekday = WeekdayOf
    int32_t lunarYear;       // lunar year; the Gregorian year before conversion
    int32_t lunarMonth;      // 1..12, a leap month carries its predecessor's number; -1 before conversion
    int32_t lunarDay;        // 1..30; -1 before conversion
    int32_t monthSlot;       // 1..13, position of the month inside its year; 0 before conversion
    SolarTermPair solarTerms;
    int32_t yearDays;        // scratch: sum of a year's month lengths
    uint8_t monthDays[13];   // month lengths of lunarYear in year order

private:
    int32_t YearCycle() const;

    static inline ConstructionHook constructionHook_ = nullptr;
};
