/*
 * Routes a control's events to the CKvWnd at the top of its window tree, found with dynamic_cast.
 * When that top window is not a CKvWnd, the event is dropped and 0 is returned. Taps go to
 * OnControlCommand and list events to KvDefWndProc.
 */
#include "platform/kv/controls/KvControlCommand.h"

#include "platform/kv/controls/CKvWnd.h"
#include "platform/kv/controls/UiSingleLineEdit.h"

CKvWnd* KvOwnerWindow(const UiWin* control) {
    return control ? dynamic_cast<CKvWnd*>(control->GetTopWindow()) : nullptr;
}

LRESULT KvSendControlCommand(UiWin* control, int index) {
    CKvWnd* owner = KvOwnerWindow(control);
    if (!owner) return 0;
    // The id and the row are cut to 16 bits to fit their halves of the parameter.
    return owner->OnControlCommand(MAKEWPARAM(static_cast<WORD>(control->GetID()), KVCC_TAP),
                                   static_cast<LPARAM>(index));
}

LRESULT KvSendListNotify(UiWin* list, int row, WORD code) {
    CKvWnd* owner = KvOwnerWindow(list);
    if (!owner) return 0;
    return owner->KvDefWndProc(KVM_LIST_NOTIFY, static_cast<WPARAM>(list->GetID()),
                               MAKELPARAM(static_cast<WORD>(row), code));
}

void KvDropEditFocus() {
    if (dynamic_cast<UiSingleLineEdit*>(KvGetFocus())) KvSetFocus(nullptr);
}
