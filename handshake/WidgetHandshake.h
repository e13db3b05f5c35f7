// The widget's registry key and the refresh handshake between the editor and
// the widget, header only: the widget, the editor and the shell's install
// step include it. The editor and the widget run in their own process and
// meet only in one registry value below the home shell's key of the
// installed widget:
//
//   HKEY_LOCAL_MACHINE\SOFTWARE\Corvane\Homedeck\Main\WidgetMoonleaf
//     FestRefreshReq  REG_DWORD  0 = idle, kRefreshRequestMarker = reload now
//                                (the widget creates it as 0 on its first
//                                tick; the editor sets the marker)
//     IsHide          REG_DWORD  written by the shell; 1 = installed, not shown
//
// Neither side creates the key. Each operation opens the key, reads or writes,
// and closes it again; no handle is held in between.
#pragma once
#include <cstdint>

#include "platform/os/Registry.h"

namespace handshake {

// The one request value both deliverables agree on; any other value, 0
// included, is no request.
constexpr uint32_t kRefreshRequestMarker = 0x4D4C5246u;  // "MLRF"

constexpr const char16_t* kWidgetRegistryKey = u"SOFTWARE\\Corvane\\Homedeck\\Main\\WidgetMoonleaf";
constexpr const char16_t* kRefreshRequestValue = u"FestRefreshReq";
constexpr const char16_t* kHiddenValue = u"IsHide";

namespace detail {

// Opens the widget's key with read access, as the device does; writes go
// through the same handle.
inline HKEY OpenWidgetKey(LONG* rc = nullptr) {
    HKEY key = nullptr;
    const LONG r = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kWidgetRegistryKey, 0, KEY_READ, &key);
    if (rc) *rc = r;
    return r == ERROR_SUCCESS ? key : nullptr;
}

// Reads a value expected to be a REG_DWORD into a 4-byte buffer. Returns
// ERROR_SUCCESS whenever the value exists (a longer value of another type
// included), ERROR_FILE_NOT_FOUND when it is absent, another code on a
// database error. *type is the stored type of an existing value; *value is
// set only for a 4-byte REG_DWORD.
inline LONG QueryDword(HKEY key, const char16_t* name, DWORD* type, DWORD* value) {
    *type = REG_NONE;
    *value = 0;
    DWORD data = 0;
    DWORD size = sizeof(data);
    const LONG rc = RegQueryValueExW(key, name, nullptr, type, reinterpret_cast<LPBYTE>(&data), &size);
    if (rc == ERROR_MORE_DATA) return ERROR_SUCCESS;  // exists; *type tells what it is
    if (rc == ERROR_SUCCESS && *type == REG_DWORD) {
        if (size == sizeof(data)) *value = data;
        else *type = REG_BINARY;  // a truncated DWORD is no DWORD
    }
    return rc;
}

inline LONG SetDword(HKEY key, const char16_t* name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

}  // namespace detail

}  // namespace handshake

// Widget side. The current request value: 0 when the key cannot be opened or
// the value is not a REG_DWORD; a missing value is created as 0 first.
inline uint32_t ReadRefreshRequest() {
    using namespace handshake::detail;
    HKEY key = OpenWidgetKey();
    if (!key) return 0;
    DWORD type = REG_NONE, value = 0;
    const LONG rc = QueryDword(key, handshake::kRefreshRequestValue, &type, &value);
    uint32_t result = 0;
    if (rc == ERROR_FILE_NOT_FOUND) {
        // Only an absent value is created: a transient database error must not
        // overwrite a request the editor has just written.
        SetDword(key, handshake::kRefreshRequestValue, 0);
    } else if (rc == ERROR_SUCCESS && type == REG_DWORD) {
        result = value;
    }
    RegCloseKey(key);
    return result;
}

// Resets the value to 0 (nothing when the key cannot be opened).
inline void ClearRefreshRequest() {
    using namespace handshake::detail;
    HKEY key = OpenWidgetKey();
    if (!key) return;
    SetDword(key, handshake::kRefreshRequestValue, 0);
    RegCloseKey(key);
}

// Editor side: what the installed widget can do.
enum WidgetStatus : int32_t {
    WidgetReady = 0,     // installed, shown, and reloads on request
    WidgetMissing = 1,   // no key, or no IsHide value
    WidgetHidden = 2,    // installed but not on the home screen
    WidgetOutdated = 3,  // no FestRefreshReq: a widget that never polled
    WidgetBadValue = 4,  // FestRefreshReq or IsHide of another type
    WidgetStoreUnreadable = 5,  // the registry store is damaged or cannot be read
};
inline WidgetStatus QueryWidgetStatus() {
    using namespace handshake::detail;
    LONG rc = ERROR_SUCCESS;
    HKEY key = OpenWidgetKey(&rc);
    // Only an absent key means no widget; a store that cannot be read says
    // nothing about it.
    if (!key) return rc == ERROR_FILE_NOT_FOUND ? WidgetMissing : WidgetStoreUnreadable;
    DWORD type = REG_NONE, value = 0;
    WidgetStatus status;
    rc = QueryDword(key, handshake::kRefreshRequestValue, &type, &value);
    if (rc == ERROR_FILE_NOT_FOUND) {
        status = WidgetOutdated;
    } else if (rc != ERROR_SUCCESS) {
        status = WidgetStoreUnreadable;
    } else if (type != REG_DWORD) {
        status = WidgetBadValue;
    } else {
        rc = QueryDword(key, handshake::kHiddenValue, &type, &value);
        if (rc == ERROR_FILE_NOT_FOUND) status = WidgetMissing;
        else if (rc != ERROR_SUCCESS) status = WidgetStoreUnreadable;
        else if (type != REG_DWORD) status = WidgetBadValue;
        else status = value == 1 ? WidgetHidden : WidgetReady;
    }
    RegCloseKey(key);
    return status;
}

// Sets FestRefreshReq to the marker; false when the key cannot be opened or
// the value cannot be written.
inline bool RequestWidgetRefresh() {
    using namespace handshake::detail;
    HKEY key = OpenWidgetKey();
    if (!key) return false;
    const bool ok = SetDword(key, handshake::kRefreshRequestValue, handshake::kRefreshRequestMarker) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}
