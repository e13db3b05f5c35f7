// The registry: keys under HKEY_LOCAL_MACHINE holding REG_DWORD and REG_SZ
// values, kept in one SQLite database below the device root
// ($MOONLEAF_ROOT/registry.db). Every RegOpenKeyExW opens the database and
// RegCloseKey closes it again, as the device's callers open, read or write
// and close per operation. The database runs in WAL mode with a busy timeout,
// so one process writing while another polls never fails and never waits
// longer than the timeout. A missing, unreadable or corrupt database makes
// every call fail with an error code; none of them crashes. Faults are
// simulated through os::FaultSim (the Registry* sites).
//
// Database layout (created on the first RegCreateKeyExW):
//
//   keys  ( path TEXT PRIMARY KEY COLLATE NOCASE )
//           "HKEY_LOCAL_MACHINE\SOFTWARE\Corvane" ... every ancestor present
//   vals  ( key  TEXT COLLATE NOCASE,   -- a keys.path
//           name TEXT COLLATE NOCASE,   -- value name, "" = default value
//           type INTEGER,               -- REG_SZ 1, REG_BINARY 3, REG_DWORD 4
//           data BLOB,                  -- REG_DWORD: 4 bytes little-endian
//                                       -- REG_SZ: UTF-16LE with its 0 unit
//           PRIMARY KEY (key, name) )
//
// Access masks are accepted and not enforced: a key opened with KEY_READ
// can be written through, as on the device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/WinTypes.h"

struct RegKeyHandle;
using HKEY = RegKeyHandle*;
using PHKEY = HKEY*;

#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD options, REGSAM sam, PHKEY result);
LONG RegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD reserved, LPWSTR className, DWORD options, REGSAM sam,
                     void* securityAttributes, PHKEY result, LPDWORD disposition);
// With `data` null and `cbData` set, reports the size. A buffer too small
// gives ERROR_MORE_DATA and the needed size in *cbData.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD cbData);
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD cbData);
LONG RegDeleteValueW(HKEY key, LPCWSTR name);
// Deletes the key with its values and every key below it.
LONG RegDeleteKeyW(HKEY root, LPCWSTR subKey);
LONG RegCloseKey(HKEY key);

namespace os {

// Native path of the registry database.
std::string RegistryPath();

// The full path form of a key: "HKEY_LOCAL_MACHINE\A\B". Accepts
// "HKEY_LOCAL_MACHINE\...", "HKLM\..." or a bare sub-key (taken under
// HKEY_LOCAL_MACHINE); separators are collapsed. Empty when malformed.
std::string NormalizeKeyPath(const std::string& text);
// The part of a normalized path below HKEY_LOCAL_MACHINE, as the sub-key
// argument of RegOpenKeyExW(HKEY_LOCAL_MACHINE, ...) wants it.
std::u16string SubKeyOf(const std::string& normalizedPath);

struct RegValueEntry {
    std::string name;  // UTF-8
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;
};

// All values of a key, sorted by name. Returns ERROR_SUCCESS or an error
// code (ERROR_FILE_NOT_FOUND when the key does not exist).
LONG RegListValues(const std::string& keyPath, std::vector<RegValueEntry>* out);

// A registry call's error code in words ("the disk is full"), for messages.
std::string RegistryErrorText(LONG code);

// Busy timeout of each connection, in milliseconds.
constexpr int kRegistryBusyTimeoutMs = 2000;

}  // namespace os
