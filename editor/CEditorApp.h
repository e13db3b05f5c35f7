// CEditorApp: Brimwell's application object. The program has exactly one,
// a global constructed before WinMain runs; it holds the main window.
#pragma once
#include "editor/CSampleMainWnd.h"
#include "platform/kv/controls/app/CKvApp.h"

class CEditorApp : public CKvApp {
public:
    CEditorApp() = default;
    ~CEditorApp() override = default;

    // Creates and shows the main window over the work area; always 1.
    int Init() override;

    CSampleMainWnd& MainWindow() { return mainWnd; }

private:
    CSampleMainWnd mainWnd;
};
