// The few Windows-style scalar types, structures and constants that the
// device's programs use with the OS services (registry, clock, process
// start). Only what those calls need; nothing here allocates.
#pragma once
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = unsigned int;
using BOOL = int;
using LPCWSTR = const char16_t*;
using LPWSTR = char16_t*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using REGSAM = DWORD;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Local date and time as GetLocalTime fills it. The first four fields have
// the order year, month, day of week, day (0 = Sunday .. 6 = Saturday).
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;         // 1..12
    WORD wDayOfWeek;     // 0 = Sunday .. 6 = Saturday
    WORD wDay;           // 1..31
    WORD wHour;          // 0..23
    WORD wMinute;        // 0..59
    WORD wSecond;        // 0..59
    WORD wMilliseconds;  // 0..999
};
static_assert(sizeof(SYSTEMTIME) == 16, "eight 16-bit fields");

// Result codes shared by the registry and process functions.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_OUTOFMEMORY = 14;
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_BADDB = 1009;
constexpr LONG ERROR_CANTOPEN = 1011;
constexpr LONG ERROR_CANTREAD = 1012;
constexpr LONG ERROR_CANTWRITE = 1013;
constexpr LONG ERROR_KEY_DELETED = 1018;
constexpr LONG ERROR_BUSY = 170;
