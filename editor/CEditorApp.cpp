#include "editor/CEditorApp.h"

#include "platform/kv/KvTheme.h"
#include "platform/kv/controls/KvCom.h"

int CEditorApp::Init() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const RECT area = KvGetWorkArea();
    mainWnd.Create(area.left, area.top, area.right - area.left, area.bottom - area.top, nullptr, 0, 0, 0);
    mainWnd.SetBgColor(KvGetThemeColor(0));
    mainWnd.SetWindowTextW(u"节日编辑器");
    mainWnd.Show(true, true);
    return 1;
}
