// Opening files for reading without ever blocking, and only regular files.
//
// Every file the programs read (profile, pictures, festival list, registry
// store, scripts, dialog answers) comes from a folder that someone else may
// have filled. A FIFO or a device under an expected name would make a plain
// open() wait forever for a writer (or read endlessly); so the open here is
// non-blocking, the result is checked with fstat, and anything but a regular
// file is closed again and refused with a reason. Symbolic links are
// followed: reading through a link cannot change the file it names.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace os {

// Opens the native file for reading (`readWrite`: for reading and writing).
// Returns a descriptor in blocking mode with close-on-exec, or -1; then
// *why (when given) says why in a few words ("no such file", "not a
// regular file (a FIFO)", the system's text for other errors) and errno is
// kept from the failing call (EINVAL for a file of another type).
int OpenRegular(const std::string& nativePath, bool readWrite = false, std::string* why = nullptr);

// The same as a stdio stream opened "rb"; null on failure.
FILE* OpenRegularStream(const std::string& nativePath, std::string* why = nullptr);

// Reads the whole regular file into *bytes when it holds at most `maxBytes`
// bytes. False when it cannot be opened, is larger (*why says so) or a read
// fails.
bool ReadRegularFile(const std::string& nativePath, int64_t maxBytes, std::string* bytes,
                     std::string* why = nullptr);

// One line to the program's log (standard error), prefixed by the
// program's name: "homedeck: text".
void LogLine(const std::string& text);

}  // namespace os
