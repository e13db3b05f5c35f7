/*
 * Clamps the month into 1 to 12 and returns calendar::MonthLength's day count.
 */
#include "platform/kv/controls/model/KvDateMath.h"

#include "calendar/Gregorian.h"

int MaxDaysInMonth(int month, int year) {
    if (month < 1) month = 1;
    if (month > 12) month = 12;
    return calendar::MonthLength(year, month);
}
