// UiWin: the framework's retained window. A window has a position and size
// relative to its parent, an identifier, visibility, enabling, and children
// in z-order (the last added is drawn last and touched first).
//
// Ownership: a parent does not own its children. Whoever creates a window
// deletes it; a window that is deleted leaves its parent, and its children
// are detached (not deleted).
//
// Painting: the framework calls PaintWin with the window's rectangle in
// screen coordinates (clipped to it), then paints the visible children.
// Invalidate asks for a repaint soon (the loop paints before it sleeps).
//
// Touches: handlers get coordinates relative to the window's own top-left,
// which is also the coordinate system of its children's GetPosX/GetPosY.
// After a touch-down the same window gets the moves and the touch-up. With
// EnableGrabMouseEventOfChildren(true) a window receives the touches that
// land on any of its descendants instead of them. A second touch-down within
// kDoubleTapMs arrives as OnLButtonDblClk; a touch held still for
// kLongPressMs calls OnPressedHoldTimeup on the touched window (or its
// nearest ancestor) that enabled pressed-hold support.
#pragma once
#include <string>
#include <vector>

#include "platform/kv/KvTypes.h"

class UiWin {
public:
    UiWin();
    virtual ~UiWin();
    UiWin(const UiWin&) = delete;
    UiWin& operator=(const UiWin&) = delete;

    // Position and size relative to the parent. `flags` is accepted and unused.
    virtual void SetPos(int x, int y, int width, int height, UINT flags = 0);
    int GetPosX() const { return x_; }
    int GetPosY() const { return y_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // The rectangle in screen coordinates.
    RECT GetScreenRect() const;

    void SetID(UINT id) { id_ = id; }
    UINT GetID() const { return id_; }

    void SetVisible(bool visible);
    bool IsVisible() const { return visible_; }
    // Visible together with every ancestor, and inside an open top-level window.
    bool IsShown() const;
    void SetEnable(bool enable);
    bool IsEnabled() const { return enabled_; }

    // Adds `child` on top of the existing children (taking it from a previous
    // parent). Returns false for null, this window or one of its ancestors.
    bool AddChild(UiWin* child);
    bool RemoveChild(UiWin* child);
    UiWin* GetParent() const { return parent_; }
    const std::vector<UiWin*>& GetChildren() const { return children_; }
    // Depth-first search of the descendants for an identifier.
    UiWin* FindChildByID(UINT id) const;
    // The top-level window this window is in, or null.
    KvWindow* GetTopWindow() const;

    void Invalidate();
    // `rect` in the window's own coordinates; null means the whole window.
    void InvalidateRect(const RECT* rect);

    void EnableGrabMouseEventOfChildren(bool enable) { grabChildren_ = enable; }
    bool IsGrabMouseEventOfChildren() const { return grabChildren_; }
    // false while this window needs every move of a drag: the home screen
    // that holds it must not scroll meanwhile.
    void EnableScrollableParent(bool enable) { scrollableParent_ = enable; }
    bool IsScrollableParentEnabled() const { return scrollableParent_; }
    void EnablePressedHoldSupport(bool enable) { pressedHold_ = enable; }
    bool IsPressedHoldSupported() const { return pressedHold_; }

    // A solid background filled by the base PaintWin; none by default.
    void SetBgColor(COLORREF color);
    void ClearBgColor();

    // The text shown in the window tree dump (null: none).
    virtual const char16_t* GetDumpText() const { return nullptr; }

    // Handlers. The base versions do nothing and return 0.
    virtual void PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate);
    virtual int OnLButtonDown(UINT flags, int x, int y);
    virtual int OnLButtonUp(UINT flags, int x, int y);
    virtual int OnMouseMove(UINT flags, int x, int y);
    virtual int OnLButtonDblClk(UINT flags, int x, int y);
    virtual int OnPressedHoldTimeup();
    virtual int OnTimer(UINT id);
    // Keyboard for the focused window (KvSetFocus): a key code of the
    // backend (SDL keycodes), and text typed or composed by an input method.
    virtual int OnKeyDown(UINT key);
    virtual int OnChar(const char16_t* text);
    virtual void OnFocus(bool gained);
    // The touch this window got the touch-down of was taken over by its
    // top-level window (a home screen swipe): no move or up follows.
    virtual void OnTouchCancel();

protected:
    // Called by SetPos after the geometry changed.
    virtual void OnSize(int width, int height) {}

private:
    friend class KvMessageLoop;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    UINT id_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool grabChildren_ = false;
    bool scrollableParent_ = true;
    bool pressedHold_ = false;
    bool hasBg_ = false;
    COLORREF bg_ = 0;
    UiWin* parent_ = nullptr;
    std::vector<UiWin*> children_;
};

// Keyboard focus: the window that gets OnKeyDown/OnChar (null: none).
void KvSetFocus(UiWin* win);
UiWin* KvGetFocus();
