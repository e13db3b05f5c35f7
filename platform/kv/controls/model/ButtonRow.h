// The buttons of a button bar or toolbar, without drawing: texts, shown and
// enabled flags, the highlighted button, and which slot a tap lands in.
// Buttons sit in equal slots across the width; a hidden button keeps its slot.
#pragma once

#include <string>
#include <vector>

namespace kv::controls {

struct RowButton {
    std::u16string text;
    bool shown = false;
    bool enabled = false;
};

class ButtonRow {
public:
    static constexpr int kMaxButtons = 16;

    explicit ButtonRow(int fixedCount = -1);

    // Ignored for a fixed row; clamped to [0, kMaxButtons]. The highlight is
    // kept when it still names a button.
    void SetCount(int count);
    int Count() const { return static_cast<int>(buttons_.size()); }

    // Sets a button; a growable row grows to include `index`. Returns false
    // for an index the row cannot hold.
    bool Set(int index, bool shown, bool enabled, std::u16string text);
    bool SetText(int index, std::u16string text);
    const RowButton* At(int index) const;

    // The highlighted button, -1 for none. Starts at 0.
    int Highlight() const { return highlight_; }
    void SetHighlight(int index) { highlight_ = index; }

    // Slot under x in a row `width` pixels wide, or -1.
    int SlotAt(int x, int width) const;
    // The button a tap at x would press: shown and enabled, else -1.
    int TappableAt(int x, int width) const;
    // Left edge and width of slot `index`.
    void SlotRect(int index, int width, int* left, int* slotWidth) const;

private:
    bool fixed_;
    std::vector<RowButton> buttons_;
    int highlight_ = 0;
};

}  // namespace kv::controls
