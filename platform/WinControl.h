#pragma once
// A control with its own window: children, focus, keyboard, painting through one window procedure.
#include "platform/Control.h"
#include "base/UniqueHandle.h"
#include <functional>
#include <vector>

namespace platform {

using KeyEvent = std::function<void(Control* sender, WORD& key, ShiftState shift)>;
using KeyPressEvent = std::function<void(Control* sender, wchar_t& key)>;

class WinControl : public Control {
public:
    explicit WinControl(Component* owner);
    ~WinControl() override;

    bool IsWindowed() const noexcept override { return true; }
    void DescribeAccessibleKind(AccessibleDescription& description) const override;
    // Creates the window (and its parents' windows) when it does not exist yet.
    HWND Handle();
    bool HandleAllocated() const noexcept { return hwnd_.get() != nullptr; }
    // The window when it exists, without creating it.
    HWND WindowHandle() const noexcept { return hwnd_.get(); }
    void HandleNeeded() { Handle(); }
    void DestroyHandle();

    const std::vector<Control*>& Controls() const noexcept { return controls_; }
    int ControlCount() const noexcept { return static_cast<int>(controls_.size()); }
    Control* Controls(int i) const { return controls_.at(static_cast<size_t>(i)); }

    // True for this control and everything inside it.
    bool ContainsControl(const Control* c) const noexcept;
    bool TabStop() const noexcept { return tabStop_; }
    void SetTabStop(bool v) noexcept { tabStop_ = v; }
    bool Focused() const;
    bool CanFocus() const;
    void SetFocus();

    // Lays out the aligned children in the client area.
    void Realign();
    void InvalidateRect(const RECT* r);
    void Invalidate() override;
    void Repaint() override;
    void UpdateNow();

    // Paints the window and its graphic children on any device context (a bitmap's too).
    void PaintTo(HDC dc) { PaintWindow(dc); }
    // The canvas of the window while it paints.
    platform::Canvas& Canvas() noexcept { return canvas_; }
    // Sends the message to every control below this one.
    void Broadcast(UINT msg, WPARAM wp, LPARAM lp);
    // Tells this control and every control below it that the system's look changed.
    void NotifyStyleChanged();
    // Painting is held back while locked (counted); unlocking repaints the window and its children.
    void LockUpdates();
    void UnlockUpdates();
    bool UpdatesLocked() const;

    void ChangeScale(int multiplier, int divider) override;

    KeyEvent OnKeyDown, OnKeyUp;
    KeyPressEvent OnKeyPress;
    NotifyEvent OnEnter, OnExit;

    // Used by Control; not for general use.
    // A child was added, removed, moved, sized, shown or hidden.
    virtual void ChildChanged(Control*) {}
    void InsertControl(Control* c);
    void RemoveControl(Control* c) noexcept;
    void MoveToFront(Control* c);
    Control* CapturedChild() const noexcept { return captured_; }
    void SetCapturedChild(Control* c);
    POINT ClientToScreen(POINT p) const override;

protected:
    struct CreateParams {
        DWORD Style = 0;
        DWORD ExStyle = 0;
        HWND Parent = nullptr;
        const wchar_t* ClassName = L"OrvaWindow";
        // Double clicks arrive as such; a class name is registered with the style of its first window.
        UINT ClassStyle = CS_DBLCLKS;
        int X = 0, Y = 0, Width = 0, Height = 0;
    };
    virtual void GetCreateParams(CreateParams& params);
    // Creates the window; overrides add what must happen around creation.
    virtual void CreateWindowHandle();
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    LRESULT DefaultHandler(UINT msg, WPARAM wp, LPARAM lp);
    // Paints the window and its graphic children on `dc`.
    virtual void PaintWindow(HDC dc);
    virtual void Paint();
    virtual void KeyDown(WORD& key, ShiftState shift);
    virtual void KeyUp(WORD& key, ShiftState shift);
    virtual void KeyPress(wchar_t& key);
    // A navigation key (Tab, arrows) arrived; clearing `allowed` keeps it from moving the focus.
    virtual void NavigationKey(bool& allowed, WORD key, ShiftState shift);
    // A wheel turned by `delta` (WHEEL_DELTA a notch; positive away from the user, or to the right
    // for a horizontal wheel) with the pointer at `screenPoint`. True when handled; otherwise the
    // parent window gets its turn.
    virtual bool MouseWheel(ShiftState shift, int delta, bool horizontal, POINT screenPoint);
    // A control somewhere below this one received the focus.
    virtual void DescendantFocused(WinControl*) {}
    // The area in which aligned children are laid out, computed afresh for each layout (a scroll
    // box recalculates its ranges here); AlignRect unless overridden.
    virtual RECT AlignArea() { return AlignRect(); }
    virtual void DoEnter();
    virtual void DoExit();
    void BoundsChanged(bool sizeChanged) override;
    void EnabledChanged() override;
    void VisibleChanged() override;
    void ParentChanged() override;
    void TextChanged() override;
    // Called after the client area changed size: anchored children follow, aligned ones re-align.
    void ClientSizeChanged();
    void ColorChanged() override;
    // Where aligned children go: the client area, less what a subclass keeps for its borders.
    virtual RECT AlignRect() const { return ClientRect(); }
    void ShowWindowState(int cmd);

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
    void CreateChildHandles();
    // The form's active control is this one or inside it: the form forgets it.
    void ForgetFocus() noexcept;
    Control* GraphicChildAt(POINT p) const;
    void RouteMouseDown(MouseButton b, WPARAM wp, LPARAM lp, bool doubleClick = false);
    void RouteMouseUp(MouseButton b, WPARAM wp, LPARAM lp);
    void RouteMouseMove(WPARAM wp, LPARAM lp);
    void MouseLeft();
    bool SetCursorFromControl();
    void ShowHintAtCursor();
    void WindowPosChanged();
    void PaintGraphicChildren(HDC dc);
    bool HandleKeyDown(WPARAM wp);
    LRESULT RouteMouseWheel(UINT msg, WPARAM wp, LPARAM lp);

    base::UniqueWindow hwnd_;
    std::vector<Control*> controls_;
    platform::Canvas canvas_;
    Control* captured_ = nullptr;
    Control* hovered_ = nullptr;
    bool tracking_ = false;
    bool tabStop_ = false;
    bool pressed_ = false;
    int lockCount_ = 0;
    bool aligning_ = false;
    bool followingWindow_ = false;
    RECT lastClient_{};
};

} // namespace platform
