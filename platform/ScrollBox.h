#pragma once
// A windowed container that can scroll its children: the derived class decides the ranges and
// positions; this class moves the window's pixels and its children, lays aligned children out
// in an area of the derived class's choosing, passes the wheel on, and asks to bring a focused
// child into view.
#include "platform/WinControl.h"

namespace platform {

class ScrollBox : public WinControl {
public:
    explicit ScrollBox(Component* owner);

    // Whether the wheel and focus changes scroll the box (on by default).
    bool AutoScroll() const noexcept { return autoScroll_; }
    void SetAutoScroll(bool value) noexcept { autoScroll_ = value; }
    // A thin frame around the box (off by default).
    bool BorderSingle() const noexcept { return borderSingle_; }
    void SetBorderSingle(bool value);

    // Moves every child by (dx, dy): on screen the window's pixels (inside `clip`, client
    // coordinates, when given) and the child windows through one system scroll, graphic children
    // through their positions; without a visible window every child through its position.
    void ScrollContents(int dx, int dy, const RECT* clip = nullptr);

    // The layout (and with it the derived class's ranges) follows every change of a child,
    // except the moves of a scroll, which realigns once at its end.
    void ChildChanged(Control* child) override;

protected:
    void GetCreateParams(CreateParams& params) override;
    void DescendantFocused(WinControl* control) override;
    // The focused control's bounds in the box's client coordinates; the derived class scrolls.
    virtual void ScrollInView(const RECT&) {}

private:
    bool autoScroll_ = true;
    bool borderSingle_ = false;
    bool scrolling_ = false;
};

} // namespace platform
