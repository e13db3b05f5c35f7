// IItemCollection: what a UiCustomList asks about its rows. The list reads
// its data only through this interface, and only for the rows in view (the
// count, and row 0's height, are asked for the whole list).
//
// Slot order (the order of the virtual functions) is part of the interface:
//    0 GetItemImage          first picture of row i (owned by the collection)
//    1 GetItemImagePressed   first picture while row i is pressed; null: slot 0's
//    2 GetItemImage2         second picture of row i (at the row's right)
//    3 GetItemImage2Pressed  second picture while pressed; null: slot 2's
//    4 GetItemTitle          title text
//    5 GetItemText           second text (the line under the title)
//    6 GetItemDateText       date text (right of the title)
//    7 GetItemExtraText      fourth text (right of the second text)
//    8 GetItemCount          number of rows
//    9 SetItemMarked         multi-select: set row i's mark to `value`
//   10 IsItemMarkable        multi-select: whether row i shows a tick box
//   11 IsItemMarked          multi-select: whether row i is marked
//   12 GetItemHeight         row height in px (every row is as high as row 0)
//   13 OnItemTapped          notification: row i was tapped
//   14 DeleteItem            delete row i (the following rows move up)
//   15 GetItemBgType         0 plain background, 1 tinted
//   16 OnMarkChanged         notification: row i's mark was toggled by a tap
//   17 GetItemIndent         extra left indent of row i's content in px
//   18 IsDrawItemGridline    whether a line is drawn under row i
#pragma once
#include "platform/kv/ImagingHelper.h"
#include "platform/kv/base/KvString.h"

class IItemCollection {
public:
    virtual ImagingHelper* GetItemImage(int index) { return nullptr; }
    virtual ImagingHelper* GetItemImagePressed(int index) { return nullptr; }
    virtual ImagingHelper* GetItemImage2(int index) { return nullptr; }
    virtual ImagingHelper* GetItemImage2Pressed(int index) { return nullptr; }
    virtual CKvStringW GetItemTitle(int index) { return CKvStringW(); }
    virtual CKvStringW GetItemText(int index) { return CKvStringW(); }
    virtual CKvStringW GetItemDateText(int index) { return CKvStringW(); }
    virtual CKvStringW GetItemExtraText(int index) { return CKvStringW(); }
    virtual int GetItemCount() = 0;
    virtual void SetItemMarked(int index, int value) {}
    virtual int IsItemMarkable(int index) { return 1; }
    virtual int IsItemMarked(int index) { return 0; }
    virtual int GetItemHeight(int index) { return 60; }
    virtual void OnItemTapped(int index) {}
    virtual void DeleteItem(int index) {}
    virtual int GetItemBgType(int index) { return 0; }
    virtual void OnMarkChanged(int index) {}
    virtual int GetItemIndent(int index) { return 0; }
    virtual bool IsDrawItemGridline(int index) { return true; }

protected:
    ~IItemCollection() = default;
};
