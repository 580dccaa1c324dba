#include "platform/WinControl.h"
#include "platform/Accessible.h"
#include "platform/Form.h"
#include "platform/GraphicControl.h"
#include "platform/Hints.h"
#include <oleacc.h>
#include <windowsx.h>
#include <algorithm>
#include <set>
#include <string>

namespace platform {

namespace {
// Window classes are registered once per process, on first use of each name.
void EnsureWindowClass(const wchar_t* name, UINT style, WNDPROC proc) {
    static std::set<std::wstring> registered;
    // The first call for a name settles its style and procedure; later calls with other values
    // change nothing.
    if (registered.count(name)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    ::RegisterClassExW(&wc);
    registered.insert(name);
}

// The macros keep the sign, which matters when the pointer is dragged left of or above the window:
// -5 stays -5, where LOWORD would give 65535 - 4 = 65531.
POINT PointFrom(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }
} // namespace

WinControl::WinControl(Component* owner) : Control(owner) {}

WinControl::~WinControl() {
    // Comes first so that Handle creates no window from here on and RemoveControl stops reporting
    // to ChildChanged.
    MarkDestroying();
    HideHintOf(this);
    // Children go first, the last one first, while this window still exists. The form forgets
    // a focused control inside before then: a child taken out has no way back to its form.
    ForgetFocus();
    // Reads the back of the list afresh each round, so a list that changes during a removal does
    // no harm to the loop.
    while (!controls_.empty()) {
        Control* c = controls_.back();
        // Before anything else: nothing may reach it through its token any more, and the focus
        // moving on as its window goes must not make it the form's active control again.
        c->MarkDestroying();
        RemoveControl(c);
        delete c;
    }
    ForgetFocus();
    DestroyHandle();
}

void WinControl::ForgetFocus() noexcept {
    // Covers this control and everything inside it; with no active control ContainsControl gets
    // null and returns false.
    if (Form* f = ParentForm(); f && ContainsControl(f->ActiveControl())) f->ControlFocused(nullptr);
}

bool WinControl::ContainsControl(const Control* c) const noexcept {
    for (; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

void WinControl::DestroyHandle() {
    if (!hwnd_) return;
    // Late messages during destruction must not reach a half-destroyed object.
    ::SetWindowLongPtrW(hwnd_.get(), GWLP_USERDATA, 0);
    // With the user data cleared, StaticWndProc passes the remaining messages straight to the
    // system, so its WM_NCDESTROY branch does not touch hwnd_ during this reset.
    hwnd_.reset();
}

HWND WinControl::Handle() {
    // A control on its way out never gets a new window: nothing could destroy it any more.
    if (!hwnd_ && !IsDestroying()) CreateWindowHandle();
    return hwnd_.get();
}

void WinControl::GetCreateParams(CreateParams& p) {
    p.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (Visible()) p.Style |= WS_VISIBLE;
    if (!Enabled()) p.Style |= WS_DISABLED;
    p.X = Left();
    p.Y = Top();
    p.Width = Width();
    p.Height = Height();
    if (Parent()) p.Parent = Parent()->Handle();
}

void WinControl::CreateWindowHandle() {
    if (hwnd_) return;
    CreateParams p;
    GetCreateParams(p);
    if ((p.Style & WS_CHILD) && !p.Parent) return; // a child without a parent window waits
    EnsureWindowClass(p.ClassName, p.ClassStyle, &WinControl::StaticWndProc);
    // The last argument comes back in WM_NCCREATE, where StaticWndProc stores the handle. hwnd_ is
    // therefore set before this call returns, and messages sent during creation already find the
    // object.
    HWND h = ::CreateWindowExW(p.ExStyle, p.ClassName, Text().c_str(), p.Style, p.X, p.Y, p.Width, p.Height, p.Parent,
                               nullptr, ::GetModuleHandleW(nullptr), this);
    if (!h) return;
    // Later children lie above earlier ones, as in the controls list.
    if (p.Style & WS_CHILD) ::SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Records the starting size as already seen, so that ClientSizeChanged does not take it for a
    // resize.
    lastClient_ = ClientRect();
    CreateChildHandles();
}

void WinControl::CreateChildHandles() {
    for (auto* c : controls_)
        if (auto* w = dynamic_cast<WinControl*>(c)) w->Handle();
}

LRESULT CALLBACK WinControl::StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<WinControl*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_.reset(hwnd);
    }
    auto* self = reinterpret_cast<WinControl*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Some messages arrive before WM_NCCREATE, and others after DestroyHandle has cut the link;
    // the system handles both kinds.
    if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // Released rather than reset: the system is already destroying the window, and the holder
        // must not destroy it again.
        self->hwnd_.release();
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
    // An exception must not pass through the system's code that called this procedure, so a failed
    // message gets the default handling instead.
    try {
        return self->WndProc(msg, wp, lp);
    } catch (...) {
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
}

LRESULT WinControl::DefaultHandler(UINT msg, WPARAM wp, LPARAM lp) {
    return hwnd_ ? ::DefWindowProcW(hwnd_.get(), msg, wp, lp) : 0;
}

LRESULT WinControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        base::PaintDc pdc(hwnd_.get());
        if (!UpdatesLocked()) PaintWindow(pdc.get());
        return 0;
    }
    case WM_PRINTCLIENT: PaintWindow(reinterpret_cast<HDC>(wp)); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_WINDOWPOSCHANGED: WindowPosChanged(); return 0;
    case WM_LBUTTONDOWN: RouteMouseDown(MouseButton::Left, wp, lp); return 0;
    case WM_RBUTTONDOWN: RouteMouseDown(MouseButton::Right, wp, lp); return 0;
    case WM_MBUTTONDOWN: RouteMouseDown(MouseButton::Middle, wp, lp); return 0;
    case WM_LBUTTONDBLCLK: RouteMouseDown(MouseButton::Left, wp, lp, true); return 0;
    case WM_RBUTTONDBLCLK: RouteMouseDown(MouseButton::Right, wp, lp, true); return 0;
    case WM_MBUTTONDBLCLK: RouteMouseDown(MouseButton::Middle, wp, lp, true); return 0;
    case WM_LBUTTONUP: RouteMouseUp(MouseButton::Left, wp, lp); return 0;
    case WM_RBUTTONUP: RouteMouseUp(MouseButton::Right, wp, lp); return 0;
    case WM_MBUTTONUP: RouteMouseUp(MouseButton::Middle, wp, lp); return 0;
    case WM_MOUSEMOVE: RouteMouseMove(wp, lp); return 0;
    case WM_MOUSELEAVE: MouseLeft(); return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: return RouteMouseWheel(msg, wp, lp);
    case WM_MOUSEHOVER: ShowHintAtCursor(); return 0;
    case WM_CAPTURECHANGED: pressed_ = false; captured_ = nullptr; return 0;
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT && reinterpret_cast<HWND>(wp) == hwnd_.get() && SetCursorFromControl()) return TRUE;
        return DefaultHandler(msg, wp, lp);
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_KEYDOWN: HandleKeyDown(wp); return 0;
    case WM_KEYUP: {
        WORD key = static_cast<WORD>(wp);
        KeyUp(key, CurrentShiftState());
        return 0;
    }
    case WM_CHAR: {
        wchar_t ch = static_cast<wchar_t>(wp);
        // Tab moves the focus; it never arrives as a character.
        if (ch != L'\t') KeyPress(ch);
        return 0;
    }
    case WM_SETFOCUS: DoEnter(); return 0;
    case WM_GETOBJECT: {
        LRESULT answer = 0;
        if (AnswerGetObject(*this, wp, lp, answer)) return answer;
        return DefaultHandler(msg, wp, lp);
    }
    case WM_KILLFOCUS: DoExit(); return 0;
    default: return DefaultHandler(msg, wp, lp);
    }
}

bool WinControl::HandleKeyDown(WPARAM wp) {
    WORD key = static_cast<WORD>(wp);
    ShiftState shift = CurrentShiftState();
    bool navigation = key == VK_TAB || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    // With Ctrl or Alt held these keys go to KeyDown like the rest.
    if (navigation && !(shift & (ssCtrl | ssAlt))) {
        bool allowed = true;
        // An override clears allowed to keep the key for itself; the base version leaves it set,
        // so the focus moves.
        NavigationKey(allowed, key, shift);
        if (allowed) {
            // Shift reverses Tab alone: Shift+Tab goes back, while Shift+Right still goes forward.
            bool forward = key == VK_TAB ? !(shift & ssShift) : (key == VK_RIGHT || key == VK_DOWN);
            if (Form* f = TabForm()) f->SelectNext(this, forward);
            return true;
        }
    }
    KeyDown(key, shift);
    return true;
}

void WinControl::NavigationKey(bool&, WORD, ShiftState) {}

// The wheel goes to the window under the pointer (the focused window receives it); unhandled, it
// climbs to the parent windows through the default handling.
LRESULT WinControl::RouteMouseWheel(UINT msg, WPARAM wp, LPARAM lp) {
    // Set while a wheel message is being passed on. An unhandled one climbs from the child window
    // to its parent, and without this flag the parent would send it down to the child again,
    // without end.
    static bool forwarding = false;
    // Wheel messages carry screen coordinates, unlike the other mouse messages here.
    POINT at = PointFrom(lp);
    if (!forwarding) {
        HWND under = ::WindowFromPoint(at);
        // Passes the message on just within the same top-level window and thread; otherwise this
        // control handles it itself.
        if (under && under != hwnd_.get() && ::GetAncestor(under, GA_ROOT) == ::GetAncestor(hwnd_.get(), GA_ROOT) &&
            ::GetWindowThreadProcessId(under, nullptr) == ::GetCurrentThreadId()) {
            forwarding = true;
            ::SendMessageW(under, msg, wp, lp);
            forwarding = false;
            return 0;
        }
    }
    const int delta = GET_WHEEL_DELTA_WPARAM(wp);
    if (MouseWheel(MouseShiftState(GET_KEYSTATE_WPARAM(wp)), delta, msg == WM_MOUSEHWHEEL, at)) return 0;
    return DefaultHandler(msg, wp, lp);
}

bool WinControl::MouseWheel(ShiftState, int, bool, POINT) { return false; }

void WinControl::KeyDown(WORD& key, ShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void WinControl::KeyUp(WORD& key, ShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void WinControl::KeyPress(wchar_t& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void WinControl::DoEnter() {
    if (IsDestroying()) return;
    // A form does not record itself as its own active control.
    if (Form* f = ParentForm(); f && f != this) f->ControlFocused(this);
    // Tells each ancestor in turn, from the inside out, so that nested scroll boxes can bring the
    // control into view.
    for (WinControl* p = Parent(); p; p = p->Parent()) p->DescendantFocused(this);
    NotifyAccessibleEvent(EVENT_OBJECT_FOCUS);
    // Runs last, so the handler finds the form's active control already updated.
    if (OnEnter) OnEnter(this);
}

void WinControl::DoExit() {
    if (OnExit) OnExit(this);
}

bool WinControl::Focused() const { return hwnd_ && ::GetFocus() == hwnd_.get(); }

void WinControl::DescribeAccessibleKind(AccessibleDescription& d) const {
    if (TabStop() && CanFocus()) d.State |= STATE_SYSTEM_FOCUSABLE;
    if (Focused()) d.State |= STATE_SYSTEM_FOCUSED;
}

bool WinControl::CanFocus() const {
    // One hidden or disabled ancestor is enough to rule the focus out.
    for (const Control* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void WinControl::SetFocus() {
    if (HWND h = Handle()) ::SetFocus(h);
}

Control* WinControl::GraphicChildAt(POINT p) const {
    // Searches from the back of the list, where the topmost child is. Hidden and disabled children
    // are passed over, so the pointer reaches what lies behind them.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        Control* c = *it;
        if (!c->IsWindowed() && c->Visible() && c->Enabled() && Contains(c->BoundsRect(), p)) return c;
    }
    return nullptr;
}

void WinControl::RouteMouseMove(WPARAM wp, LPARAM lp) {
    POINT p = PointFrom(lp);
    ShiftState shift = MouseShiftState(wp);
    // A tracking request ends when the pointer leaves; MouseLeft clears the flag so that the next
    // move asks again.
    if (!tracking_) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, hwnd_.get(), HOVER_DEFAULT};
        ::TrackMouseEvent(&tme);
        tracking_ = true;
        DispatchMouseEnter();
    }
    // During a press the captured child gets the moves even outside its bounds, and hovered_ stays
    // as it was until the capture ends.
    Control* target = captured_ ? captured_ : GraphicChildAt(p);
    if (!captured_ && target != hovered_) {
        if (hovered_) hovered_->DispatchMouseLeave();
        hovered_ = target;
        if (hovered_) hovered_->DispatchMouseEnter();
        HideHintOf(nullptr);
        // A hover is reported once per request, so a new child under the pointer needs a new
        // request to get its hint.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, hwnd_.get(), HOVER_DEFAULT};
        ::TrackMouseEvent(&tme);
    }
    // Children receive coordinates of their own: the pointer at 130 over a child at 100 arrives as
    // 30.
    if (target) target->DispatchMouseMove(shift, p.x - target->Left(), p.y - target->Top());
    else MouseMove(shift, p.x, p.y);
}

void WinControl::MouseLeft() {
    tracking_ = false;
    if (hovered_) {
        Control* h = hovered_;
        // Cleared before the call, so that a handler which leads back here finds no hovered child.
        hovered_ = nullptr;
        h->DispatchMouseLeave();
    }
    HideHintOf(nullptr);
    DispatchMouseLeave();
}

// The second press of a double click is a press like the first (its release clicks, as a
// native button's does), marked ssDouble; the left one then raises DblClick, after the press
// handling has placed whatever the press places (an edit box's caret).
void WinControl::RouteMouseDown(MouseButton b, WPARAM wp, LPARAM lp, bool doubleClick) {
    POINT p = PointFrom(lp);
    HideHintOf(nullptr);
    // The child found here receives the coming moves and the release too, through captured_; the
    // system capture keeps them arriving when the pointer leaves the window.
    Control* target = GraphicChildAt(p);
    ::SetCapture(hwnd_.get());
    // Set after SetCapture, because a WM_CAPTURECHANGED handled by this window clears both fields.
    pressed_ = true;
    captured_ = target;
    ShiftState shift = MouseShiftState(wp) | (doubleClick ? ssDouble : 0u);
    if (target) target->DispatchMouseDown(b, shift, p.x - target->Left(), p.y - target->Top());
    else MouseDown(b, shift, p.x, p.y);
    if (!doubleClick || b != MouseButton::Left) return;
    if (target) target->DispatchDblClick();
    else DblClick();
}

void WinControl::RouteMouseUp(MouseButton b, WPARAM wp, LPARAM lp) {
    POINT p = PointFrom(lp);
    // Copies both fields first: a handler that gives up the capture clears them before the click
    // is decided.
    Control* target = captured_;
    bool wasPressed = pressed_;
    if (target) {
        POINT local{p.x - target->Left(), p.y - target->Top()};
        target->DispatchMouseUp(b, MouseShiftState(wp), local.x, local.y);
        // A click needs the release inside the child. For a child 80 wide at 100, letting go at
        // 150 gives 50 and clicks; at 190 it gives 90 and does not.
        if (b == MouseButton::Left && wasPressed && Contains(RECT{0, 0, target->Width(), target->Height()}, local))
            target->DispatchClick();
    } else {
        MouseUp(b, MouseShiftState(wp), p.x, p.y);
        if (b == MouseButton::Left && wasPressed && Contains(RECT{0, 0, Width(), Height()}, p)) Click();
    }
    // wp lists the buttons still down, so the capture lasts until the last of several is released.
    if (!(wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
        captured_ = nullptr;
        pressed_ = false;
        if (::GetCapture() == hwnd_.get()) ::ReleaseCapture();
    }
}

void WinControl::SetCapturedChild(Control* c) {
    captured_ = c;
    if (c && hwnd_) ::SetCapture(hwnd_.get());
    else if (!c && ::GetCapture() == hwnd_.get()) ::ReleaseCapture();
}

bool WinControl::SetCursorFromControl() {
    Control* over = hovered_ ? hovered_ : this;
    ::SetCursor(LoadCursorFor(over->Cursor()));
    return true;
}

void WinControl::ShowHintAtCursor() {
    Control* over = hovered_ ? hovered_ : this;
    POINT pos;
    ::GetCursorPos(&pos);
    ShowHintFor(over, pos);
}

void WinControl::WindowPosChanged() {
    RECT r;
    ::GetWindowRect(hwnd_.get(), &r);
    // GetParent returns the owner for a top-level window, hence the style test. Just a child's
    // rectangle is converted to parent coordinates, in which its Left and Top are kept.
    if (HWND parent = ::GetParent(hwnd_.get()); parent && (::GetWindowLongW(hwnd_.get(), GWL_STYLE) & WS_CHILD))
        ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    // A minimized window is parked at a place of the system's choosing; storing that would lose
    // the real bounds.
    if (::IsIconic(hwnd_.get())) return;
    int w = r.right - r.left, h = r.bottom - r.top;
    bool sized = w != Width() || h != Height();
    // The frame may still have changed, as when ScrollBox switches its border, and with it the
    // client area.
    if (r.left == Left() && r.top == Top() && !sized) {
        ClientSizeChanged();
        return;
    }
    bool moved = r.left != Left() || r.top != Top();
    left_ = r.left;
    top_ = r.top;
    width_ = w;
    height_ = h;
    // The system moved or sized the window: notify as if the bounds had been set (a derived
    // control re-renders for its new size), only without moving the window again.
    followingWindow_ = true;
    try {
        BoundsChanged(sized);
    } catch (...) {
        // Left set, the flag would keep later bounds from reaching the window.
        followingWindow_ = false;
        throw;
    }
    followingWindow_ = false;
    ClientSizeChanged();
    if (moved) Moved();
}

void WinControl::BoundsChanged(bool sizeChanged) {
    // The window answers with WM_WINDOWPOSCHANGED during this call; the fields already hold the
    // new bounds, so WindowPosChanged sees no difference and the exchange ends.
    if (hwnd_ && !followingWindow_)
        ::SetWindowPos(hwnd_.get(), nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (sizeChanged) ClientSizeChanged();
    Control::BoundsChanged(sizeChanged);
}

void WinControl::ClientSizeChanged() {
    RECT now = ClientRect();
    // Several paths lead here for one resize; the first does the work and the others stop at this
    // test.
    if (now == lastClient_) return;
    RECT old = lastClient_;
    // Stored before the children are told, so a nested call with the same size returns at once.
    lastClient_ = now;
    for (auto* c : std::vector<Control*>(controls_))
        c->ParentResized(platform::Width(old), platform::Height(old), platform::Width(now), platform::Height(now));
    Realign();
}

void WinControl::Realign() {
    // Moving a child can call Realign again, for example through ScrollBox::ChildChanged; the
    // outer pass finishes the layout alone.
    if (aligning_) return;
    aligning_ = true;
    RECT r = AlignArea();
    auto margins = [](Control* c) {
        return c->AlignWithMargins() ? c->Margins().Value() : platform::Margins{0, 0, 0, 0};
    };
    // Top and Bottom take the full width first, Left and Right share the height between them, and
    // Client gets the rest. In a 400 by 300 area with Top 32, Bottom 20 and Left 100, Left is 248
    // high and Client 300 by 248.
    for (auto kind : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        std::vector<Control*> list;
        for (auto* c : controls_)
            if (c->Visible() && c->Align() == kind) list.push_back(c);
        // Children on one side keep the order of their present positions, the one nearest the edge
        // first. Where positions are equal the stable sort keeps list order.
        std::stable_sort(list.begin(), list.end(), [kind](Control* a, Control* b) {
            switch (kind) {
            case Align::Top: return a->Top() < b->Top();
            case Align::Bottom: return a->Top() + a->Height() > b->Top() + b->Height();
            case Align::Left: return a->Left() < b->Left();
            case Align::Right: return a->Left() + a->Width() > b->Left() + b->Width();
            default: return false;
            }
        });
        for (auto* c : list) {
            auto m = margins(c);
            int w = c->Width(), h = c->Height();
            int rw = platform::Width(r) - m.Left - m.Right, rh = platform::Height(r) - m.Top - m.Bottom;
            switch (kind) {
            case Align::Top:
                c->SetBounds(r.left + m.Left, r.top + m.Top, rw, h);
                // Takes the strip with its margins off the free area: a height of 32 with margins
                // of 3 above and below uses 38.
                r.top += h + m.Top + m.Bottom;
                break;
            case Align::Bottom:
                c->SetBounds(r.left + m.Left, r.bottom - m.Bottom - h, rw, h);
                r.bottom -= h + m.Top + m.Bottom;
                break;
            case Align::Left:
                c->SetBounds(r.left + m.Left, r.top + m.Top, w, rh);
                r.left += w + m.Left + m.Right;
                break;
            case Align::Right:
                c->SetBounds(r.right - m.Right - w, r.top + m.Top, w, rh);
                r.right -= w + m.Left + m.Right;
                break;
            default:
                // The free area is not reduced here, so several Client children cover the same
                // rectangle.
                c->SetBounds(r.left + m.Left, r.top + m.Top, rw, rh);
                break;
            }
        }
    }
    // A maximised child form covers the whole client area, whatever else is aligned.
    RECT all = ClientRect();
    for (auto* c : controls_)
        if (Form* f = c->AsForm(); f && f->WindowState() == WindowState::Maximized) f->SetBoundsRect(all);
    aligning_ = false;
}

void WinControl::InsertControl(Control* c) {
    controls_.push_back(c);
    c->parent_ = this;
    // Without a window here the child waits; CreateChildHandles creates its window later.
    if (auto* w = dynamic_cast<WinControl*>(c); w && hwnd_) w->Handle();
    if (c->Align() != Align::None) Realign();
    c->Invalidate();
    ChildChanged(c);
}

void WinControl::RemoveControl(Control* c) noexcept {
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end()) return;
    controls_.erase(it);
    // Dropped so that later mouse messages do not reach a child that may be deleted by then.
    if (captured_ == c) captured_ = nullptr;
    if (hovered_ == c) hovered_ = nullptr;
    c->parent_ = nullptr;
    // The child's window lies inside this one and would stay on view after the child has left.
    if (auto* w = dynamic_cast<WinControl*>(c)) w->DestroyHandle();
    if (hwnd_ && !IsDestroying()) ::InvalidateRect(hwnd_.get(), nullptr, FALSE);
    if (!IsDestroying()) ChildChanged(c);
}

void WinControl::MoveToFront(Control* c) {
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end()) return;
    controls_.erase(it);
    // The end of the list is the front: it paints last and is hit first. A child window is raised
    // to match.
    controls_.push_back(c);
    if (auto* w = dynamic_cast<WinControl*>(c); w && w->HandleAllocated())
        ::SetWindowPos(w->WindowHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    c->Invalidate();
}

void WinControl::ParentChanged() {
    // A window exists just below a parent; under a new parent it is created at once if that parent
    // has its own.
    if (!Parent()) DestroyHandle();
    else if (Parent()->HandleAllocated()) Handle();
}

void WinControl::InvalidateRect(const RECT* r) {
    if (hwnd_) ::InvalidateRect(hwnd_.get(), r, FALSE);
}

void WinControl::Invalidate() { InvalidateRect(nullptr); }

void WinControl::Repaint() {
    Invalidate();
    UpdateNow();
}

void WinControl::UpdateNow() {
    if (hwnd_) ::UpdateWindow(hwnd_.get());
}

void WinControl::EnabledChanged() {
    if (hwnd_) ::EnableWindow(hwnd_.get(), Enabled());
}

void WinControl::VisibleChanged() {
    // SW_SHOWNA shows the window without activating it.
    if (hwnd_) ::ShowWindow(hwnd_.get(), Visible() ? SW_SHOWNA : SW_HIDE);
    else if (Visible() && Parent() && Parent()->HandleAllocated()) Handle();
}

void WinControl::ShowWindowState(int cmd) {
    if (HWND h = Handle()) ::ShowWindow(h, cmd);
}

void WinControl::TextChanged() {
    if (hwnd_) ::SetWindowTextW(hwnd_.get(), Text().c_str());
}

void WinControl::ColorChanged() {
    for (auto* c : std::vector<Control*>(controls_)) c->AdoptParentColor();
}

void WinControl::Broadcast(UINT msg, WPARAM wp, LPARAM lp) {
    // Works on a copy, since a handler may add or remove children; each child gets the message
    // before its own children do.
    for (auto* c : std::vector<Control*>(controls_)) {
        c->Perform(msg, wp, lp);
        if (auto* w = dynamic_cast<WinControl*>(c)) w->Broadcast(msg, wp, lp);
    }
}

void WinControl::NotifyStyleChanged() {
    // This control adapts before its children, which may look to it for their appearance.
    StyleChanged();
    for (auto* c : std::vector<Control*>(controls_)) {
        if (auto* w = dynamic_cast<WinControl*>(c)) w->NotifyStyleChanged();
        else c->StyleChanged();
    }
}

void WinControl::LockUpdates() { ++lockCount_; }

void WinControl::UnlockUpdates() {
    // An unlock without a lock is ignored, so the count cannot go below zero.
    if (lockCount_ == 0) return;
    // After two locks the second unlock redraws. If an ancestor is still locked nothing happens
    // yet; its own unlock redraws the children too.
    if (--lockCount_ == 0 && hwnd_ && !UpdatesLocked())
        ::RedrawWindow(hwnd_.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

bool WinControl::UpdatesLocked() const {
    for (const Control* c = this; c; c = c->Parent())
        if (auto* w = dynamic_cast<const WinControl*>(c); w && w->lockCount_ > 0) return true;
    return false;
}

POINT WinControl::ClientToScreen(POINT p) const {
    // Without a window the position is worked out by the base class instead.
    if (hwnd_) {
        ::ClientToScreen(hwnd_.get(), &p);
        return p;
    }
    return Control::ClientToScreen(p);
}

void WinControl::ChangeScale(int multiplier, int divider) {
    Control::ChangeScale(multiplier, divider);
    for (auto* c : std::vector<Control*>(controls_)) c->ChangeScale(multiplier, divider);
}

void WinControl::PaintWindow(HDC dc) {
    // What opaque children cover is painted once, by them (no flicker of the fill below).
    const int saved = ::SaveDC(dc);
    // The exclusion holds for Paint alone: RestoreDC lifts it before the graphic children draw, or
    // the opaque ones could not paint their own area.
    for (auto* c : controls_)
        if (!c->IsWindowed() && c->Visible() && c->Opaque())
            ::ExcludeClipRect(dc, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
    canvas_.Bind(dc);
    Paint();
    canvas_.Unbind();
    ::RestoreDC(dc, saved);
    PaintGraphicChildren(dc);
}

void WinControl::Paint() {
    canvas_.Brush().Color = Color();
    canvas_.Brush().Style = BrushStyle::Solid;
    canvas_.FillRect(RECT{0, 0, Width(), Height()});
}

void WinControl::PaintGraphicChildren(HDC dc) {
    RECT clip;
    // If the clip box cannot be read, the whole control counts as needing paint.
    if (::GetClipBox(dc, &clip) == ERROR) clip = RECT{0, 0, Width(), Height()};
    // List order puts later children over earlier ones.
    for (auto* c : controls_) {
        auto* g = dynamic_cast<GraphicControl*>(c);
        // Children outside the area being repainted are skipped.
        if (!g || !g->Visible() || !Overlaps(g->BoundsRect(), clip)) continue;
        int saved = ::SaveDC(dc);
        // The child's offset is added to the present origin, which need not be 0,0 when the caller
        // supplies the context, as with WM_PRINTCLIENT. A child at 100 under an origin of 20 draws
        // from 120.
        POINT origin;
        ::GetViewportOrgEx(dc, &origin);
        ::SetViewportOrgEx(dc, origin.x + g->Left(), origin.y + g->Top(), nullptr);
        ::IntersectClipRect(dc, 0, 0, g->Width(), g->Height());
        // The child draws in its own coordinates from 0,0, clipped to its size; restoring the
        // context afterwards keeps its settings from the next child.
        g->PaintOn(dc);
        ::RestoreDC(dc, saved);
    }
}

} // namespace platform
