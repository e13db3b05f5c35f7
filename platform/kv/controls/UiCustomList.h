// UiCustomList: a vertically scrolling list whose rows come from an
// IItemCollection (SetCustomItemCollection; not owned). Only the rows in
// view are asked for; every row is as high as row 0 (GetItemHeight(0)), so a
// list of any length scrolls in constant time per frame.
//
// Row layout (60 px rows): [tick box in multi-select] [first picture]
// title .......................... date text
// second text ................... fourth text        [second picture]
//
// Touch: a drag scrolls (and flings); the scroll bar at the right edge can
// be dragged. A tap on a row selects it (single selection) and reports
// KvDefWndProc(KVM_LIST_NOTIFY, id, MAKELPARAM(row, KVLN_ITEM_TAP)) to the
// window. In multi-select mode (SetMultiSelectMode(1)) each markable row
// shows a tick box at its left: a tap on the tick box toggles the mark
// through the collection (SetItemMarked/IsItemMarked) and reports
// KVLN_MARK_CHANGED; a tap elsewhere on the row is a row tap as above.
// Rows past 65535 cannot be named in the notification's 16 bits: taps on
// them select and mark but report nothing, rather than naming a wrong row.
#pragma once
#include <memory>
#include <string>

#include "platform/kv/UiWin.h"
#include "platform/kv/controls/IItemCollection.h"
#include "platform/kv/controls/KvControlTypes.h"
#include "platform/kv/controls/KvTimerSink.h"
#include "platform/kv/controls/model/FingerDrag.h"
#include "platform/kv/controls/model/ListScrollModel.h"

class UiCustomList : public UiWin {
public:
    static constexpr int kMarkZone = 56;  // px at the row's left that toggle the mark

    UiCustomList();
    ~UiCustomList() override;

    void SetCustomItemCollection(IItemCollection* collection);
    // A short hint drawn in the middle of the list while it has no rows.
    void SetEmptyText(const char16_t* text) { emptyText_ = text ? text : u""; }
    // The collection's row count (0 without one).
    int GetItemCount() const;

    void SetMultiSelectMode(int on);
    int GetMultiSelectMode() const { return multi_ ? 1 : 0; }
    // -1 for none; an index outside the rows is kept and shows nothing.
    void SetSelectedIndex(int index);
    int GetSelectedIndex() const { return selected_; }

    // Scrolls so that pixel row `y` of the content is at the top (x is
    // accepted for horizontal lists and unused); `animate` is accepted.
    void ScrollTo(int x, int y, bool animate);
    int GetScrollPos() const;
    // Scrolls the least needed to show row `index` whole.
    void EnsureVisible(int index);

    // Settings kept from the framework's list:
    //   EnableDragModeH(true): a mostly sideways drag neither scrolls nor taps.
    //   SetItemAttribute(1): rows show both pictures (0: no pictures).
    //   UpdateItemAttribute_Del(): re-reads the row height and count (after
    //     rows were deleted or the attribute changed).
    //   SetSplitLineMode(0|1|2): no lines / full-width lines / lines indented
    //     to the text.
    //   EnableScrollBarV(true): shows the scroll bar while the list overflows.
    void EnableDragModeH(bool enable) { dragModeH_ = enable; }
    void SetItemAttribute(int attribute);
    void UpdateItemAttribute_Del();
    void SetSplitLineMode(int mode);
    void EnableScrollBarV(bool enable);

    using UiWin::Invalidate;
    void Invalidate(const RECT* rect, BOOL erase = FALSE) { InvalidateRect(rect); }

    // Rows asked for by the last paint (for tests of "only visible rows").
    int LastPaintedRowCount() const { return lastPainted_; }

    const char16_t* GetDumpText() const override;
    void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    int OnTimer(UINT id) override;
    void OnTouchCancel() override;

protected:
    void OnSize(int width, int height) override;

private:
    void Sync() const;  // count, row height and viewport into the scroll model
    void PaintRow(HDC hdc, int row, const RECT& r);
    void StartCoasting();
    void StopCoasting();
    bool OnScrollBar(int x) const;

    IItemCollection* collection_ = nullptr;
    mutable kv::controls::ListScrollModel scroll_;
    bool multi_ = false;
    int selected_ = -1;
    std::u16string emptyText_;
    bool dragModeH_ = false;
    int attribute_ = 1;
    int splitMode_ = 1;
    bool scrollBar_ = false;
    int lastPainted_ = 0;
    mutable std::u16string dump_;

    // Touch tracking.
    enum class Touch { None, Pending, Scrolling, ScrollBar, Sideways };
    Touch touch_ = Touch::None;
    int downX_ = 0, downY_ = 0;
    int pressedRow_ = -1;
    kv::controls::FingerDrag drag_;
    int64_t barGrabOffset_ = 0;
    bool coasting_ = false;
    std::unique_ptr<KvTimerSink> timer_;  // coasting frames
};
