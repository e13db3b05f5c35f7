// A generated festival list in the list file's ANSI form, shaped like a real
// user's: every kind, short Chinese names, details of a few words, some with
// the age placeholder.
#pragma once
#include <cstdint>
#include <string>

#include "platform/os/CodePage.h"
#include "platform/kv/base/KvText.h"

namespace festbench {

// The seed is the same on every call, so the same arguments always give the same list. With
// onlyKind 0 each record's kind is drawn from 1..7; any other value puts every record in that
// kind.
inline std::string GenerateList(int records, int onlyKind = 0) {
    static const char16_t kHan[] = u"张王李赵刘陈杨黄周吴妈爸爷奶姐哥弟妹叔姨老师同学生日快乐纪念结婚周年春节中秋国庆端午元宵";
    static const char16_t* const kDetails[] = {u"%d岁生日", u"记得打电话", u"买蛋糕 order cake", u"", u"第%d个纪念日",
                                               u"休息", u"meeting at 10:00", u"还房贷"};
    static const char16_t* const kWords[] = {u"每周", u"每月", u"倒计", u"顺计"};
    const int hanCount = static_cast<int>(std::char_traits<char16_t>::length(kHan));
    uint32_t seed = 12345;
    // A linear congruential step. The low 8 bits are dropped and the rest is reduced to 0..n-1, so
    // n must not be 0.
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    // Indexed by kind; entry 0 stays unused.
    std::u16string sections[8];
    for (int i = 0; i < records; ++i) {
        const int kind = onlyKind ? onlyKind : static_cast<int>(next(7)) + 1;
        std::u16string& s = sections[kind];
        // Reminders: r 0 gives a weekday 1..7 with 每周, and r 1 gives a day of the month 1..31 with
        // 每月. r 2 and r 3 give a date with 倒计 or 顺计.
        if (kind == 7) {
            const uint32_t r = next(4);
            if (r == 0) s += kv::text::Format(u"%d", {static_cast<int>(next(7)) + 1});
            else if (r == 1) s += kv::text::Format(u"%d", {static_cast<int>(next(31)) + 1});
            else s += kv::text::Format(u"%04d%02d%02d", {2000 + static_cast<int>(next(30)), static_cast<int>(next(12)) + 1,
                                                       static_cast<int>(next(28)) + 1});
            s += u'|';
            s += kWords[r];
        } else {
            // A braced list evaluates left to right, so the draws always happen in the same order.
            // Two times in three the year is 1940..2019, otherwise it is 0. The month is 1..12 and
            // the day 1..29.
            s += kv::text::Format(u"%04d%02d%02d", {next(3) ? 1940 + static_cast<int>(next(80)) : 0,
                                                  static_cast<int>(next(12)) + 1, static_cast<int>(next(29)) + 1});
            s += u'|';
            // Names are 2 to 4 characters long.
            const int len = 2 + static_cast<int>(next(3));
            for (int c = 0; c < len; ++c) s += kHan[next(hanCount)];
        }
        s += u'|';
        // The detail may be empty or may hold a %d placeholder.
        s += kDetails[next(8)];
        s += u'\n';
    }
    static const char16_t* const kHeaders[] = {nullptr, u"#农历生日\n[LunarBirth]\n", u"#公历生日\n[SolarBirth]\n",
                                               u"#农历节日\n[Lunar]\n", u"#公历节日\n[Solar]\n",
                                               u"#农历假日\n[LunarHoliday]\n", u"#公历假日\n[SolarHoliday]\n",
                                               u"#公历提醒\n[SolarRemind]\n"};
    std::string out;
    // A header is written for each of the seven kinds, even a kind with no records.
    for (int k = 1; k <= 7; ++k) out += os::Utf16ToAnsi(std::u16string(kHeaders[k]) + sections[k]);
    return out;
}

}  // namespace festbench
