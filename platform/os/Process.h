// Starting programs. No shell and no argument parsing: the path names the
// program, which gets no arguments besides its own name and inherits the
// environment and working folder. A device path ("\Widgets\...") is mapped
// below the device root. A path ending in ".exe" that does not exist falls
// back to the same path without ".exe". A missing program starts nothing.
#pragma once
#include <string>
#include <string_view>

#include "platform/os/WinTypes.h"

namespace os {

// Starts the program; returns its process id, or 0 when nothing started.
// The child is reaped in the background; nothing of it is kept.
int StartProcess(std::u16string_view path);

// The native path StartProcess would run (after the ".exe" fallback), or
// empty when no executable file is there.
std::string ResolveProgram(std::u16string_view path);

// Programs named by data (a skin's DoubleClick) start only from the device's
// own programs: the path must be a device path ("\A\B") that resolves,
// after ".." and symbolic links, to a regular executable file inside the
// device root and outside its "\Widgets\" folder, where widgets and their
// downloaded skins live. There is no PATH search. The ".exe" fallback is
// tried under the same rule. Returns the resolved native path, or empty
// with *why saying which rule refused it.
std::string ResolveDeviceProgram(std::u16string_view path, std::string* why);

// Starts ResolveDeviceProgram's program; its process id, or 0 with *why.
int StartDeviceProgram(std::u16string_view path, std::string* why);

}  // namespace os

struct PROCESS_INFORMATION {
    void* hProcess;
    void* hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};

// The device's process creation. Only `application` is used; the command
// line, attributes, flags, environment, folder and start-up information are
// accepted and ignored (the device's callers pass none). Returns TRUE when
// the program started.
BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, void* processAttributes, void* threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, void* environment, LPCWSTR currentDirectory,
                    void* startupInfo, PROCESS_INFORMATION* processInformation);
