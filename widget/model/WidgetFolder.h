// The widget folder: the folder of the loaded widget library, where its
// pictures (image\...), widgetcalendar.ini, sys_festivals.txt and Brimwell
// live. Taken from the library's module file name (device form when it lies
// under the device root) cut after its last separator.
#pragma once
#include <string>

namespace widget::folder {

// Records the module that holds this code; the library's entry calls it.
void RecordModule();
// The folder, ending in a separator; empty when the module name is unknown
// (names are then used relative to the working folder).
std::u16string Folder();
// A file below the folder: Folder() + name (name may hold '\').
std::u16string File(const char16_t* name);
// Overrides the folder of the pictures, the layout and the festival list
// (tests, tools); empty restores the module's folder.
void SetOverride(std::u16string folder);
// Frees the recorded module name and the override (the library's unload:
// the memory would otherwise outlive the unmapped library's pointers).
void Release();

}  // namespace widget::folder
