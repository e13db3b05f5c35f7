// First-run set-up of the device for homedeck: the device root, the widget
// folder \Widgets\Moonleaf\ laid out from the build tree, and the widget's
// registry key.
#pragma once
#include <string>
#include <vector>

#include "handshake/WidgetHandshake.h"

// Where the install step copies from. Defaults come from the build (compile
// definitions, see platform/shell/README.md); each can be overridden by an
// environment variable of the same name.
struct InstallSources {
    std::string widgetLibrary;  // MOONLEAF_WIDGET_LIBRARY: libWidgetMoonleaf.so
    std::string editorProgram;  // MOONLEAF_EDITOR_PROGRAM: Brimwell
    std::string skinImages;     // MOONLEAF_SKIN_IMAGES: folder of *.png
    std::string sampleList;     // MOONLEAF_SAMPLE_LIST: sys_festivals.txt
    std::string skinProfile;    // MOONLEAF_SKIN_PROFILE: the skin's widgetcalendar.ini
    static InstallSources FromBuild();
};

// The installed plug-in's device path.
inline const char16_t* kWidgetLibraryDevicePath = u"\\Widgets\\Moonleaf\\libWidgetMoonleaf.so";

// Creates the device root and \Widgets\Moonleaf\image, then copies what is
// missing: the library and the editor also when the build's copy is newer
// (so a rebuild reaches the device), pictures, the skin's widgetcalendar.ini
// and the list only when absent
// (the user's own files are never overwritten). Sources that do not exist
// are skipped. Appends one line per action to `log`. False when a folder
// cannot be created or a copy fails.
bool InstallWidgetFolder(const InstallSources& sources, std::vector<std::string>* log);

// Creates the widget's registry key when missing and sets IsHide = 0 when
// that value is missing. No other value is touched.
bool InstallRegistryKey(std::vector<std::string>* log);
