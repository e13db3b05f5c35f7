/*
 * Defines the fixed festival rows, Gregorian and lunar, that FindFixedFestival scans in order;
 * each row gives a month, a day and a name.
 */
#include "calendar/FestivalTables.h"

const calendar::FixedFestival SolarFestivalTable[13] = {
    {1, 1, u"元旦"},    {2, 14, u"情人节"}, {3, 8, u"妇女节"},   {3, 12, u"植树节"}, {4, 1, u"愚人节"},
    {5, 1, u"劳动节"},  {5, 4, u"青年节"},  {6, 1, u"儿童节"},   {7, 1, u"建党节"},  {8, 1, u"建军节"},
    {9, 10, u"教师节"}, {10, 1, u"国庆节"}, {12, 25, u"圣诞节"},
};

const calendar::FixedFestival LunarFestivalTable[7] = {
    {1, 1, u"春节"},  {1, 15, u"元宵"}, {5, 5, u"端午"},  {7, 7, u"七夕"},
    {8, 15, u"中秋"}, {9, 9, u"重阳"},  {12, 8, u"腊八"},
};
