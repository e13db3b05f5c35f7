/*
 * Starts Brimwell: initializes COM, takes the single-instance lock on the default path and, only
 * when no other editor holds it, opens the main window over the screen's work area.
 */
#include "editor/CEditorApp.h"

#include <cstdio>

#include "editor/model/SaveFlow.h"
#include "platform/kv/KvTheme.h"
#include "platform/kv/KvWindow.h"
#include "platform/kv/controls/KvCom.h"
#include "platform/kv/controls/KvMessageBoxV2.h"

int CEditorApp::Init() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Two editors on one list would each save over the other's changes.
    if (instanceLock.Acquire(editor::InstanceLock::kDefaultPath) == editor::InstanceLock::Result::HeldElsewhere) {
        // Reports the holder's process id on stderr, tells the user in a box, and posts the quit
        // request before returning 0.
        std::fprintf(stderr, "Brimwell: already running (process %d); not starting a second editor\n",
                     editor::InstanceLock::HolderPid(editor::InstanceLock::kDefaultPath));
        KvMessageBoxV2(nullptr, editor::kAlreadyRunningText, nullptr, 1, 1);
        PostQuitMessage(0);
        return 0;
    }
    const RECT area = KvGetWorkArea();
    mainWnd.Create(area.left, area.top, area.right - area.left, area.bottom - area.top, nullptr, 0, 0, 0);
    mainWnd.SetBgColor(KvGetThemeColor(0));
    mainWnd.SetWindowTextW(u"节日编辑器");
    mainWnd.Show(true, true);
    return 1;
}
