// CEditorApp: Brimwell's application object. The program has exactly one,
// a global constructed before WinMain runs; it holds the main window.
#pragma once
#include "editor/CSampleMainWnd.h"
#include "editor/InstanceLock.h"
#include "platform/kv/controls/app/CKvApp.h"

class CEditorApp : public CKvApp {
public:
    CEditorApp() = default;
    ~CEditorApp() override = default;

    // Creates and shows the main window over the work area (1). When another
    // Brimwell already edits the list, says so and ends instead (0, with
    // the quit request and exit code 0).
    int Init() override;


private:
    // Held for the program's whole life; released last.
    editor::InstanceLock instanceLock;
    CSampleMainWnd mainWnd;
};
