// FestivalItemCollection: what the festival list shows. It owns the editor's
// FestivalStore, loads the list file when it is created, and narrows the
// store to one kind (and, for reminders, one reminder kind) through the
// store's view. Row i of the list is ViewAt(i).
//
//   filterCode = (category << 4) | sub-category   ->  kind, reminderKind
//   0, 1            生日:   LunarBirth, SolarBirth
//   16, 17, 18, 19  节假日: Lunar, Solar, LunarHoliday, SolarHoliday
//   32 .. 35        提醒:   SolarRemind with Weekly .. CountUp
//
// Marks of select mode live in the records (`selected`), so they follow a
// record across category switches; deleting a row sets the record's
// `deleted` mark and rebuilds the view, which moves the later rows up.
#pragma once
#include <memory>

#include "festivals/FestivalStore.h"
#include "platform/kv/ImagingHelper.h"
#include "platform/kv/controls/IItemCollection.h"

class FestivalItemCollection final : public IItemCollection {
public:
    // Loads \Widgets\Moonleaf\sys_festivals.txt. When there is none, shows
    // "错误: 节日列表文件未找到。" and offers an empty list: 是 goes on with
    // the empty store (保存 creates the file), anything else asks the program
    // to quit (the collection works on the empty store until it does).
    FestivalItemCollection();
    ~FestivalItemCollection();
    FestivalItemCollection(const FestivalItemCollection&) = delete;
    FestivalItemCollection& operator=(const FestivalItemCollection&) = delete;

    // A new code rebuilds the view; the current code again does nothing.
    void SetFilterCode(int code);
    // Rebuilds the view for filterCode: 1, or 0 (the view unchanged and no
    // current kind) for a code outside the table.
    int ApplyFilter();

    int GetCurrentKind() const { return currentKind; }
    FestivalStore* GetStore() const { return store.get(); }
    // Whether the list file was found at construction.
    bool IsLoaded() const { return loaded; }

    // IItemCollection.
    ImagingHelper* GetItemImage(int index) override;
    ImagingHelper* GetItemImagePressed(int index) override { return nullptr; }
    ImagingHelper* GetItemImage2(int index) override;
    ImagingHelper* GetItemImage2Pressed(int index) override { return nullptr; }
    CKvStringW GetItemTitle(int index) override;
    CKvStringW GetItemText(int index) override;
    CKvStringW GetItemDateText(int index) override;
    CKvStringW GetItemExtraText(int index) override { return CKvStringW(); }
    int GetItemCount() override;
    void SetItemMarked(int index, int value) override;
    int IsItemMarkable(int index) override { return 1; }
    int IsItemMarked(int index) override;
    int GetItemHeight(int index) override { return 60; }
    void OnItemTapped(int index) override {}
    void DeleteItem(int index) override;
    // Deletes every marked row of the view and rebuilds the view once.
    void DeleteMarked();
    // Marked rows of the view.
    int MarkedCount() const;
    // Clears the marks of every record, in every category.
    void ClearMarks();
    // The row of the record last added to `kind`, -1 when the view does not
    // show it.
    int RowOfNewest(int32_t kind) const;
    void OnMarkChanged(int index) override {}
    int GetItemIndent(int index) override { return 0; }

private:
    FestivalRecord* RecordAt(int index) const;

    int filterCode = 0;
    int currentKind = 0;
    ImageContainer images;
    std::unique_ptr<FestivalStore> store;
    bool loaded = false;
};
