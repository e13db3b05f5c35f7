// UiFestivalList: the main window's festival list. It is the framework's
// list as it is; the main window configures it and hands it the
// FestivalItemCollection that answers for the rows.
#pragma once
#include "platform/kv/controls/UiCustomList.h"

class UiFestivalList : public UiCustomList {
public:
    UiFestivalList() = default;
    ~UiFestivalList() override = default;
};
