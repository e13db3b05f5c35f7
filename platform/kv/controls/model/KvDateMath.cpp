#include "platform/kv/controls/model/KvDateMath.h"

int MaxDaysInMonth(int month, int year) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1) month = 1;
    if (month > 12) month = 12;
    if (month == 2 && kvctl::IsLeapYear(year)) return 29;
    return kDays[month - 1];
}
