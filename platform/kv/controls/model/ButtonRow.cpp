/*
 * Implements the button row model. A fixed row gets its size once in the constructor and never
 * resizes, while a growable row resizes through SetCount and Set; both are capped at kMaxButtons.
 * Taps map to slots by proportional integer division, and SlotRect divides the same way, so drawn
 * slot edges and hit tests agree.
 */
#include "platform/kv/controls/model/ButtonRow.h"

#include <algorithm>

namespace kv::controls {

ButtonRow::ButtonRow(int fixedCount) : fixed_(fixedCount >= 0) {
    // A negative fixedCount makes the row growable and empty; a fixed count above kMaxButtons is
    // cut to kMaxButtons.
    if (fixed_) buttons_.resize(std::min(fixedCount, kMaxButtons));
}

void ButtonRow::SetCount(int count) {
    if (fixed_) return;
    buttons_.resize(std::clamp(count, 0, kMaxButtons));
}

bool ButtonRow::Set(int index, bool shown, bool enabled, std::u16string text) {
    if (index < 0 || index >= kMaxButtons) return false;
    if (index >= Count()) {
        if (fixed_) return false;
        buttons_.resize(index + 1);
    }
    buttons_[index] = RowButton{std::move(text), shown, enabled};
    return true;
}

bool ButtonRow::SetText(int index, std::u16string text) {
    if (index < 0 || index >= Count()) return false;
    buttons_[index].text = std::move(text);
    return true;
}

const RowButton* ButtonRow::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &buttons_[index];
}

int ButtonRow::SlotAt(int x, int width) const {
    const int n = Count();
    if (n == 0 || width <= 0 || x < 0 || x >= width) return -1;
    // The 64-bit product avoids overflow. Example: 3 buttons in 100 pixels, x = 66 gives 198/100 =
    // 1 and x = 67 gives 201/100 = 2.
    return static_cast<int>(static_cast<long long>(x) * n / width);
}

int ButtonRow::TappableAt(int x, int width) const {
    const int slot = SlotAt(x, width);
    const RowButton* b = At(slot);
    return (b && b->shown && b->enabled) ? slot : -1;
}

void ButtonRow::SlotRect(int index, int width, int* left, int* slotWidth) const {
    // An empty row is treated as one slot spanning the whole width.
    const int n = std::max(1, Count());
    const int l = static_cast<int>(static_cast<long long>(width) * index / n);
    const int r = static_cast<int>(static_cast<long long>(width) * (index + 1) / n);
    *left = l;
    *slotWidth = r - l;
}

}  // namespace kv::controls
