// How controls report to the window they are in: a tap as
// OnControlCommand(MAKEWPARAM(id, KVCC_TAP), index), a list event as
// KvDefWndProc(KVM_LIST_NOTIFY, id, MAKELPARAM(row, code)). The call is
// made at once, after the control has updated itself, so the window may
// open a modal dialog from it.
#pragma once
#include "platform/kv/UiWin.h"
#include "platform/kv/controls/KvControlTypes.h"

class CKvWnd;

// The CKvWnd the control is in, or null.
CKvWnd* KvOwnerWindow(const UiWin* control);
// Returns the window's answer, 0 when the control is in no CKvWnd.
LRESULT KvSendControlCommand(UiWin* control, int index);
LRESULT KvSendListNotify(UiWin* list, int row, WORD code);
// A touch on another control ends text editing: an edit field holding the
// keyboard focus gives it up (and the text input goes off).
void KvDropEditFocus();
