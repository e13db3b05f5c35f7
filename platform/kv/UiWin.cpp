/*
 * Keeps windows in a tree of raw parent and child pointers, with positions relative to the parent
 * that are summed up the chain to give screen rectangles. Each change to geometry, visibility,
 * enabling, background or membership reports the window's screen rectangle to the current loop as
 * damage, and only while the window is shown. Destruction unlinks the window from both sides and
 * tells the loop to drop it.
 */
#include "platform/kv/UiWin.h"

#include <algorithm>

#include "platform/kv/KvDC.h"
#include "platform/kv/KvMessageLoop.h"

UiWin::UiWin() = default;

UiWin::~UiWin() {
    // Unlinked from both sides so no window keeps a pointer to this one; the children themselves
    // survive.
    if (parent_) parent_->RemoveChild(this);
    for (UiWin* c : children_) c->parent_ = nullptr;
    children_.clear();
    if (KvMessageLoop* loop = KvMessageLoop::Current()) loop->WindowDestroyed(this);
}

void UiWin::SetPos(int x, int y, int width, int height, UINT) {
    // An unchanged geometry returns early, so neither a repaint nor OnSize happens.
    if (x == x_ && y == y_ && width == width_ && height == height_) return;
    // The old area is damaged before the move and the new one after, so both get repainted;
    // negative sizes become 0.
    Invalidate();
    x_ = x;
    y_ = y;
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    Invalidate();
    OnSize(width_, height_);
}

RECT UiWin::GetScreenRect() const {
    int x = 0, y = 0;
    // Offsets add up to the root: a parent at (10, 20) with a child at (5, 5) puts the child's
    // top-left at (15, 25).
    for (const UiWin* w = this; w; w = w->parent_) {
        x += w->x_;
        y += w->y_;
    }
    return RECT{x, y, x + width_, y + height_};
}

void UiWin::SetVisible(bool visible) {
    if (visible == visible_) return;
    // Invalidate does nothing unless the window is shown, so it runs before hiding and after
    // showing.
    if (!visible) Invalidate();
    visible_ = visible;
    if (visible) Invalidate();
}

bool UiWin::IsShown() const {
    const UiWin* w = this;
    for (; w; w = w->parent_) {
        if (!w->visible_) return false;
        if (!w->parent_) break;
    }
    // The root must be an open KvWindow; a tree hanging from a plain UiWin is never shown.
    const KvWindow* top = dynamic_cast<const KvWindow*>(w);
    return top && top->IsOpen();
}

void UiWin::SetEnable(bool enable) {
    if (enable == enabled_) return;
    enabled_ = enable;
    Invalidate();
}

bool UiWin::AddChild(UiWin* child) {
    if (!child || child == this) return false;
    // Refusing an ancestor keeps the tree free of cycles.
    for (UiWin* a = parent_; a; a = a->parent_)
        if (a == child) return false;
    if (child->parent_) child->parent_->RemoveChild(child);
    children_.push_back(child);
    child->parent_ = this;
    child->Invalidate();
    return true;
}

bool UiWin::RemoveChild(UiWin* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return false;
    child->Invalidate();
    children_.erase(it);
    child->parent_ = nullptr;
    return true;
}

UiWin* UiWin::FindChildByID(UINT id) const {
    for (UiWin* c : children_) {
        if (c->id_ == id) return c;
        if (UiWin* d = c->FindChildByID(id)) return d;
    }
    return nullptr;
}

KvWindow* UiWin::GetTopWindow() const {
    const UiWin* w = this;
    while (w->parent_) w = w->parent_;
    return dynamic_cast<KvWindow*>(const_cast<UiWin*>(w));
}

void UiWin::Invalidate() { InvalidateRect(nullptr); }

void UiWin::InvalidateRect(const RECT* rect) {
    KvMessageLoop* loop = KvMessageLoop::Current();
    if (!loop || !IsShown()) return;
    RECT r = GetScreenRect();
    if (rect) {
        // The rectangle is moved to screen coordinates and clipped to the window, so any part
        // beyond the window's edges adds no damage.
        RECT own{r.left + rect->left, r.top + rect->top, r.left + rect->right, r.top + rect->bottom};
        r = IntersectRects(r, own);
    }
    loop->AddDamage(r);
}

void UiWin::SetBgColor(COLORREF color) {
    hasBg_ = true;
    bg_ = color;
    Invalidate();
}

void UiWin::ClearBgColor() {
    hasBg_ = false;
    Invalidate();
}

void UiWin::PaintWin(HDC hdc, const RECT* rcWin, const RECT*) {
    if (hasBg_ && hdc && rcWin) hdc->FillRect(*rcWin, bg_);
}

int UiWin::OnLButtonDown(UINT, int, int) { return 0; }
int UiWin::OnLButtonUp(UINT, int, int) { return 0; }
int UiWin::OnMouseMove(UINT, int, int) { return 0; }
int UiWin::OnLButtonDblClk(UINT, int, int) { return 0; }
int UiWin::OnPressedHoldTimeup() { return 0; }
int UiWin::OnTimer(UINT) { return 0; }
int UiWin::OnKeyDown(UINT) { return 0; }
int UiWin::OnChar(const char16_t*) { return 0; }
void UiWin::OnFocus(bool) {}
void UiWin::OnTouchCancel() {}

void KvSetFocus(UiWin* win) {
    if (KvMessageLoop* loop = KvMessageLoop::Current()) loop->SetFocus(win);
}

UiWin* KvGetFocus() {
    KvMessageLoop* loop = KvMessageLoop::Current();
    return loop ? loop->Focus() : nullptr;
}
