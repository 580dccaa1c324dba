/*
 * Scrolls a window's children and keeps their alignment in step. ScrollContents holds scrolling_
 * while children move, so ChildChanged does not realign for each one.
 */
#include "platform/ScrollBox.h"

#include <vector>

namespace platform {

ScrollBox::ScrollBox(Component* owner) : WinControl(owner) {}

void ScrollBox::SetBorderSingle(bool value) {
    if (value == borderSingle_) return;
    borderSingle_ = value;
    // Without a window the stored flag is enough: GetCreateParams applies it on creation.
    if (HWND h = WindowHandle()) {
        LONG_PTR ex = ::GetWindowLongPtrW(h, GWL_EXSTYLE);
        ::SetWindowLongPtrW(h, GWL_EXSTYLE, value ? (ex | WS_EX_CLIENTEDGE) : (ex & ~WS_EX_CLIENTEDGE));
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
}

void ScrollBox::GetCreateParams(CreateParams& params) {
    WinControl::GetCreateParams(params);
    if (borderSingle_) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void ScrollBox::ScrollContents(int dx, int dy, const RECT* clip) {
    if (dx == 0 && dy == 0) return;
    scrolling_ = true;
    const bool onScreen = WindowHandle() && ::IsWindowVisible(WindowHandle());
    if (onScreen) {
        // The system moves the pixels and every child window; their positions follow through
        // the window-position notifications they receive.
        ::ScrollWindowEx(WindowHandle(), dx, dy, nullptr, clip, nullptr, nullptr,
                         SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
    }
    // Loops over a copy, since moving a child can run code that changes the list.
    for (Control* c : std::vector<Control*>(Controls())) {
        // The system scroll has already moved this child's window; a second move would shift it by
        // twice the distance.
        if (onScreen && c->IsWindowed()) continue;
        c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    }
    scrolling_ = false;
    Realign();
}

void ScrollBox::ChildChanged(Control*) {
    if (!scrolling_ && !IsDestroying()) Realign();
}

void ScrollBox::DescendantFocused(WinControl* control) {
    if (!autoScroll_ || control == this) return;
    RECT r = control->BoundsRect();
    // Each step adds one parent's offset: a control at 5 in a panel at 100 in the box comes out at
    // 105.
    for (WinControl* p = control->Parent(); p && p != this; p = p->Parent()) r = Offset(r, p->Left(), p->Top());
    ScrollInView(r);
}

} // namespace platform
