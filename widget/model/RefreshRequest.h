// The refresh handshake between the editor and the widget. Both run in their
// own process and meet only in one registry value below the home shell's key
// of the installed widget:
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

// The one request value both deliverables agree on; any other value, 0
// included, is no request.
constexpr uint32_t kRefreshRequestMarker = 0x4D4C5246u;  // "MLRF"

constexpr const char16_t* kWidgetRegistryKey = u"SOFTWARE\\Corvane\\Homedeck\\Main\\WidgetMoonleaf";
constexpr const char16_t* kRefreshRequestValue = u"FestRefreshReq";
constexpr const char16_t* kHiddenValue = u"IsHide";

// Widget side. The current request value: 0 when the key cannot be opened or
// the value is not a REG_DWORD; a missing value is created as 0 first.
uint32_t ReadRefreshRequest();
// Resets the value to 0 (nothing when the key cannot be opened).
void ClearRefreshRequest();

// Editor side: what the installed widget can do.
enum WidgetStatus : int32_t {
    WidgetReady = 0,     // installed, shown, and reloads on request
    WidgetMissing = 1,   // no key, or no IsHide value
    WidgetHidden = 2,    // installed but not on the home screen
    WidgetOutdated = 3,  // no FestRefreshReq: a widget that never polled
    WidgetBadValue = 4,  // FestRefreshReq or IsHide of another type
    WidgetStoreUnreadable = 5,  // the registry store is damaged or cannot be read
};
WidgetStatus QueryWidgetStatus();
// Sets FestRefreshReq to the marker; false when the key cannot be opened or
// the value cannot be written.
bool RequestWidgetRefresh();
