/*
 * Adapts a FestivalStore to the list control: ApplyFilter maps the filter code to a kind and has
 * the store build its view, and each row callback reaches its record through RecordAt, returning
 * empty or zero without one. Marks are the records' selected flags; deleting sets the deleted flag
 * and rebuilds the view.
 */
#include "editor/FestivalItemCollection.h"

#include <string>

#include "editor/model/FestivalTexts.h"
#include "editor/model/SaveFlow.h"
#include "platform/os/Clock.h"
#include "platform/kv/KvWindow.h"
#include "platform/kv/controls/KvDrawControl.h"
#include "platform/kv/controls/KvMessageBoxV2.h"

FestivalItemCollection::FestivalItemCollection() : store(std::make_unique<FestivalStore>()) {
    loaded = store->LoadDefault();
    if (!loaded) {
        // A user who deleted the list can start again with an empty one.
        const std::u16string text = std::u16string(editor::kListMissingText) + u"\n" + editor::kOfferEmptyListText;
        // Box style 3 is the yes/no set; any answer but 1, the first button, posts the quit
        // request.
        if (KvMessageBoxV2(nullptr, text.c_str(), nullptr, 3, 1) != 1) PostQuitMessage(0);
    }
    filterCode = 0;
    // Called directly, because SetFilterCode(0) would see the unchanged code and return before any
    // view is built.
    ApplyFilter();
}

FestivalItemCollection::~FestivalItemCollection() = default;

void FestivalItemCollection::SetFilterCode(int code) {
    if (code == filterCode) return;
    filterCode = code;
    ApplyFilter();
}

int FestivalItemCollection::ApplyFilter() {
    currentKind = 0;
    int kind = 0, reminderKind = 0;
    if (!editor::LookupFilterCode(filterCode, &kind, &reminderKind)) return 0;
    currentKind = kind;
    // Only SolarRemind passes a second argument, the code's low nibble plus one; a code with low
    // nibble 2 passes 3, and every other kind passes 0.
    store->ViewKind(kind, kind == SolarRemind ? (filterCode & 0xF) + 1 : 0);
    return 1;
}

FestivalRecord* FestivalItemCollection::RecordAt(int index) const {
    // A negative index turns into a huge unsigned one, which ViewAt refuses.
    return store->ViewAt(static_cast<unsigned>(index));
}

ImagingHelper* FestivalItemCollection::GetItemImage(int index) {
    // The index is unused: every row gets the same icon, and in GetItemImage2 the same arrow.
    return images.LoadImageW(GetKvResV2ModuleHandle(), KVRES_LIST_ICON, true);
}

ImagingHelper* FestivalItemCollection::GetItemImage2(int index) {
    return images.LoadImageW(GetKvResV2ModuleHandle(), KVRES_LIST_ARROW, true);
}

CKvStringW FestivalItemCollection::GetItemTitle(int index) {
    const FestivalRecord* r = RecordAt(index);
    if (!r) return CKvStringW();
    return CKvStringW(editor::RowTitle(currentKind, filterCode & 0xF, r->name.Get()));
}

CKvStringW FestivalItemCollection::GetItemText(int index) {
    const FestivalRecord* r = RecordAt(index);
    if (!r) return CKvStringW();
    // The detail text is relative to today's local date, which is read again on every call.
    SYSTEMTIME today;
    GetLocalTime(&today);
    return CKvStringW(editor::RowDetailText(*r, today.wYear, today.wMonth, today.wDay).c_str());
}

CKvStringW FestivalItemCollection::GetItemDateText(int index) {
    const FestivalRecord* r = RecordAt(index);
    if (!r) return CKvStringW();
    return CKvStringW(editor::RowDateText(currentKind, filterCode & 0xF, r->year, r->month, r->day));
}

int FestivalItemCollection::GetItemCount() { return static_cast<int>(store->ViewCount()); }

void FestivalItemCollection::SetItemMarked(int index, int value) {
    if (FestivalRecord* r = RecordAt(index)) r->selected = value ? 1 : 0;
}

int FestivalItemCollection::IsItemMarked(int index) {
    const FestivalRecord* r = RecordAt(index);
    return r ? r->selected : 0;
}

void FestivalItemCollection::DeleteItem(int index) {
    FestivalRecord* r = RecordAt(index);
    if (!r) return;
    r->deleted = 1;
    ApplyFilter();
}

int FestivalItemCollection::RowOfNewest(int32_t kind) const {
    const unsigned count = store->ListCount(kind);
    if (count == 0) return -1;
    // The kind's newest record is the last in its list; the view is searched from its last row
    // down, and -1 means either the list is empty or the record is not in the current view.
    const FestivalRecord* newest = store->ListAt(kind, count - 1);
    for (unsigned i = store->ViewCount(); i-- > 0;)
        if (store->ViewAt(i) == newest) return static_cast<int>(i);
    return -1;
}

int FestivalItemCollection::MarkedCount() const {
    int n = 0;
    for (unsigned i = 0; i < store->ViewCount(); ++i)
        if (store->ViewAt(i)->selected) ++n;
    return n;
}

void FestivalItemCollection::ClearMarks() {
    // Walks every kind's whole list, not only the view, so no mark survives in a category the user
    // is not looking at.
    for (int32_t k = festivals::kFirstKind; k <= festivals::kLastKind; ++k)
        for (unsigned i = 0; i < store->ListCount(k); ++i) store->ListAt(k, i)->selected = 0;
}

void FestivalItemCollection::DeleteMarked() {
    // The view keeps its rows until it is rebuilt, so every index stays valid
    // while the marks are turned into deletions.
    bool any = false;
    for (unsigned i = 0; i < store->ViewCount(); ++i) {
        FestivalRecord* r = store->ViewAt(i);
        if (r && r->selected) {
            r->deleted = 1;
            any = true;
        }
    }
    if (any) ApplyFilter();
}
