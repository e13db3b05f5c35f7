#include "widget/model/RefreshRequest.h"

#include "platform/os/Registry.h"

namespace {

// Opens the widget's key with read access, as the device does; writes go
// through the same handle.
HKEY OpenWidgetKey(LONG* rc = nullptr) {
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
LONG QueryDword(HKEY key, const char16_t* name, DWORD* type, DWORD* value) {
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

LONG SetDword(HKEY key, const char16_t* name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

}  // namespace

uint32_t ReadRefreshRequest() {
    HKEY key = OpenWidgetKey();
    if (!key) return 0;
    DWORD type = REG_NONE, value = 0;
    const LONG rc = QueryDword(key, kRefreshRequestValue, &type, &value);
    uint32_t result = 0;
    if (rc == ERROR_FILE_NOT_FOUND) {
        // Only an absent value is created: a transient database error must not
        // overwrite a request the editor has just written.
        SetDword(key, kRefreshRequestValue, 0);
    } else if (rc == ERROR_SUCCESS && type == REG_DWORD) {
        result = value;
    }
    RegCloseKey(key);
    return result;
}

void ClearRefreshRequest() {
    HKEY key = OpenWidgetKey();
    if (!key) return;
    SetDword(key, kRefreshRequestValue, 0);
    RegCloseKey(key);
}

WidgetStatus QueryWidgetStatus() {
    LONG rc = ERROR_SUCCESS;
    HKEY key = OpenWidgetKey(&rc);
    // Only an absent key means no widget; a store that cannot be read says
    // nothing about it.
    if (!key) return rc == ERROR_FILE_NOT_FOUND ? WidgetMissing : WidgetStoreUnreadable;
    DWORD type = REG_NONE, value = 0;
    WidgetStatus status;
    rc = QueryDword(key, kRefreshRequestValue, &type, &value);
    if (rc == ERROR_FILE_NOT_FOUND) {
        status = WidgetOutdated;
    } else if (rc != ERROR_SUCCESS) {
        status = WidgetStoreUnreadable;
    } else if (type != REG_DWORD) {
        status = WidgetBadValue;
    } else {
        rc = QueryDword(key, kHiddenValue, &type, &value);
        if (rc == ERROR_FILE_NOT_FOUND) status = WidgetMissing;
        else if (rc != ERROR_SUCCESS) status = WidgetStoreUnreadable;
        else if (type != REG_DWORD) status = WidgetBadValue;
        else status = value == 1 ? WidgetHidden : WidgetReady;
    }
    RegCloseKey(key);
    return status;
}

bool RequestWidgetRefresh() {
    HKEY key = OpenWidgetKey();
    if (!key) return false;
    const bool ok = SetDword(key, kRefreshRequestValue, kRefreshRequestMarker) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}
