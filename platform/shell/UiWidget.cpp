/*
 * By default a widget starts successfully and ends with nothing to do.
 */
#include "platform/shell/UiWidget.h"

int UiWidget::StartWidget(DWORD, void*) { return 1; }

void UiWidget::EndWidget() {}
