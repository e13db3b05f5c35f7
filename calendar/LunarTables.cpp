/*
 * Defines the name tables and the 29/30 month-length lookup, and unpacks a lunar year word into
 * its month lengths in year order.
 */
#include "calendar/LunarTables.h"

const uint8_t LunarMonthLengthByBit[2] = {29, 30};

void calendar::MonthLengthsOfWord(uint32_t word, uint8_t monthDays[13]) {
    monthDays[12] = 0;
    // Month i + 1 is read from bit 15 - i, so slot 0 takes bit 15 and slot 11 takes bit 4.
    for (int32_t i = 0; i < 12; ++i) monthDays[i] = LunarMonthLengthByBit[(word >> (15 - i)) & 1];
    const uint32_t leap = word & 0xF;  // 0..12 in a well-formed word
    if (leap > 0 && leap <= 12) {
        // With leap L = 4, months 5..12 move from slots 4..11 up to slots 5..12, and slot 4 takes
        // the leap month's length from bit 16; an L above 12 is ignored.
        for (uint32_t i = 12; i > leap; --i) monthDays[i] = monthDays[i - 1];
        monthDays[leap] = LunarMonthLengthByBit[(word >> 16) & 1];
    }
}

const char16_t* const LunarMonthNames[12] = {
    u"正月", u"二月", u"三月", u"四月", u"五月", u"六月",
    u"七月", u"八月", u"九月", u"十月", u"十一月", u"腊月",
};

const char16_t* const LunarDayNames[30] = {
    u"初一", u"初二", u"初三", u"初四", u"初五", u"初六", u"初七", u"初八", u"初九", u"初十",
    u"十一", u"十二", u"十三", u"十四", u"十五", u"十六", u"十七", u"十八", u"十九", u"二十",
    u"廿一", u"廿二", u"廿三", u"廿四", u"廿五", u"廿六", u"廿七", u"廿八", u"廿九", u"三十",
};

const char16_t* const HeavenlyStems[10] = {
    u"甲", u"乙", u"丙", u"丁", u"戊", u"己", u"庚", u"辛", u"壬", u"癸",
};

const char16_t* const EarthlyBranches[12] = {
    u"子", u"丑", u"寅", u"卯", u"辰", u"巳", u"午", u"未", u"申", u"酉", u"戌", u"亥",
};

const char16_t* const ZodiacNames[12] = {
    u"鼠", u"牛", u"虎", u"兔", u"龙", u"蛇", u"马", u"羊", u"猴", u"鸡", u"狗", u"猪",
};

const char16_t* const SolarTermNames[24] = {
    u"小寒", u"大寒", u"立春", u"雨水", u"惊蛰", u"春分", u"清明", u"谷雨",
    u"立夏", u"小满", u"芒种", u"夏至", u"小暑", u"大暑", u"立秋", u"处暑",
    u"白露", u"秋分", u"寒露", u"霜降", u"立冬", u"小雪", u"大雪", u"冬至",
};
