// Brimwell, the festival editor. The framework's main() runs WinMain over
// the one application object below. The device root comes from
// $MOONLEAF_ROOT (see platform/os/DeviceFiles.h).
#include "editor/CEditorApp.h"

CEditorApp theApp;
