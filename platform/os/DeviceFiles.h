// The device file view: device paths in the phone's backslash form
// (\Widgets\Moonleaf\sys_festivals.txt) live below the device root folder.
//
//   "\A\B"        -> $MOONLEAF_ROOT/A/B   (default $XDG_DATA_HOME/moonleaf,
//                                          then ~/.local/share/moonleaf)
//   "/usr/bin/x"  -> /usr/bin/x           (native absolute paths stay native)
//   "a\b"         -> a/b                  (relative to the working folder)
//
// Backslashes are separators everywhere.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace os {

// The native device root folder (not created here). Read from the
// environment on every call, so tests may change MOONLEAF_ROOT.
std::string DeviceRoot();

// Creates the native folder `nativePath` and any missing parents. True when
// each level was made or already existed.
bool MakeFolders(const std::string& nativePath);

// Native UTF-8 path for a device, native or relative path.
std::string MapPath(std::u16string_view path);

// Device form of a native path: "\A\B" when it lies below the device root,
// otherwise the native path as UTF-16 with '/' kept.
std::u16string DeviceForm(const std::string& nativePath);

// Whether a file or folder exists at the path (the device's directory search).
bool FileExists(std::u16string_view path);
bool IsDirectory(std::u16string_view path);
// Size in bytes, or -1 when the file cannot be read.
int64_t FileSize(std::u16string_view path);
bool DeleteFile(std::u16string_view path);

// The folder part of a path up to and including its last separator
// ('\' or '/'); empty when there is none.
std::u16string FolderOf(std::u16string_view path);

// The file name of the module (shared library or program) containing
// `address`, in device form. Empty when it cannot be found.
std::u16string ModuleFileName(const void* address);

}  // namespace os
