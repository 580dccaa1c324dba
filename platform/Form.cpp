/*
 * Runs a form as a top-level window or as a child laid on another control, with Parent() deciding
 * which path a method takes. Properties are stored first and then pushed to an existing window
 * through ApplyStyle and ApplyAlpha; before there is a window, GetCreateParams and FrameInsets
 * work from the same fields. WndProc turns system messages into calls such as Close, Activated and
 * DpiChanged, and keeps the stored window state in step. With the custom title bar on,
 * WM_NCCALCSIZE and HitTest together replace the system caption. ShowModal runs a nested message
 * loop that ends once modalResult_ is set.
 */
#include "platform/Form.h"

#include <oleacc.h>
#include "platform/Screen.h"
#include <algorithm>

namespace platform {

namespace {
// Posted by Close to have the form deleted from WndProc, once the handlers now running have
// returned.
constexpr UINT kReleaseMessage = WM_APP + 0x3F0;
constexpr UINT kColorizationChanged = 0x0320; // WM_DWMCOLORIZATIONCOLORCHANGED

// Carries the window to spare into the enumeration and brings back the ones it disabled, so that
// ShowModal re-enables exactly those.
struct DisabledWindows {
    HWND keep;
    std::vector<HWND> list;
};

BOOL CALLBACK DisableOther(HWND hwnd, LPARAM lp) {
    auto* d = reinterpret_cast<DisabledWindows*>(lp);
    // Windows already disabled are left out of the list; otherwise a nested modal form would, on
    // closing, enable windows that an outer one still holds disabled.
    if (hwnd != d->keep && ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd)) {
        ::EnableWindow(hwnd, FALSE);
        d->list.push_back(hwnd);
    }
    // TRUE keeps the enumeration going.
    return TRUE;
}
} // namespace

Form::Form(Component* owner) : WinControl(owner), titleBar_(*this) {
    // Controls start out visible; a form starts hidden, so that showing it is a real change and
    // reaches VisibleChanged.
    SetVisible(false);
    SetBounds(0, 0, 640, 480);
    SetColor(0xF0F0F0);
}

Form::~Form() { MarkDestroying(); }

HWND Form::FormHandle() const noexcept { return Parent() ? nullptr : WindowHandle(); }

void Form::GetCreateParams(CreateParams& p) {
    WinControl::GetCreateParams(p);
    const bool layered = alphaBlend_ || transparentColor_;
    // A child form keeps the style prepared by WinControl; border, icons and topmost apply to
    // top-level windows only.
    if (Parent()) {
        if (layered) p.ExStyle |= WS_EX_LAYERED;
        return;
    }
    p.Parent = nullptr;
    p.Style = WS_CLIPCHILDREN;
    p.ExStyle = layered ? WS_EX_LAYERED : 0;
    if (formStyle_ == platform::FormStyle::StayOnTop) p.ExStyle |= WS_EX_TOPMOST;
    // Minimize needs a Single or Sizeable border, and maximize needs Sizeable. A Dialog form with
    // biMaximize set still gets no maximize box.
    bool sizeable = false, icons = false;
    switch (borderStyle_) {
    case platform::BorderStyle::None: p.Style |= WS_POPUP; break;
    case platform::BorderStyle::Single: p.Style |= WS_CAPTION; icons = true; break;
    case platform::BorderStyle::Sizeable: p.Style |= WS_CAPTION | WS_THICKFRAME; icons = sizeable = true; break;
    case platform::BorderStyle::Dialog: p.Style |= WS_CAPTION; p.ExStyle |= WS_EX_DLGMODALFRAME; break;
    case platform::BorderStyle::ToolWindow: p.Style |= WS_CAPTION; p.ExStyle |= WS_EX_TOOLWINDOW; break;
    case platform::BorderStyle::SizeToolWin:
        p.Style |= WS_CAPTION | WS_THICKFRAME;
        p.ExStyle |= WS_EX_TOOLWINDOW;
        sizeable = true;
        break;
    }
    if (borderStyle_ != platform::BorderStyle::None && (borderIcons_ & biSystemMenu)) p.Style |= WS_SYSMENU;
    if (icons && (borderIcons_ & biMinimize)) p.Style |= WS_MINIMIZEBOX;
    if (icons && sizeable && (borderIcons_ & biMaximize)) p.Style |= WS_MAXIMIZEBOX;
}

void Form::CreateWindowHandle() {
    WinControl::CreateWindowHandle();
    if (!HandleAllocated()) return;
    // Only dpi_ follows the window here; layoutDpi_ still names the resolution the controls are
    // laid out for, until ScaleToWindowDpi or DpiChanged.
    dpi_ = static_cast<int>(::GetDpiForWindow(WindowHandle()));
    if (dpi_ <= 0) dpi_ = 96;
    // Creation measured the frame without the custom title bar: measure it again.
    if (titleBar_.Enabled() && !Parent())
        ::SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A layered window stays unseen until its attributes are set, which can happen only once it
    // exists.
    ApplyAlpha();
}

RECT Form::FrameInsets() const {
    if (Parent()) return RECT{};
    // Derives the frame from the style rather than the window, so it also answers before the
    // window is created.
    CreateParams p;
    const_cast<Form*>(this)->GetCreateParams(p);
    RECT r{0, 0, 0, 0};
    ::AdjustWindowRectEx(&r, p.Style, FALSE, p.ExStyle);
    // An empty client rectangle grown by the frame has negative left and top: {-8, -31, 8, 8}
    // yields insets 8, 31, 8 and 8.
    RECT insets{-r.left, -r.top, r.right, r.bottom};
    // The custom title bar takes the caption's place up to the window's top edge (see WM_NCCALCSIZE).
    if (titleBar_.Enabled() && (p.Style & WS_CAPTION)) insets.top = 0;
    return insets;
}

RECT Form::ClientRect() const {
    if (HWND h = WindowHandle()) {
        RECT r;
        ::GetClientRect(h, &r);
        return r;
    }
    RECT f = FrameInsets();
    int w = Width() - f.left - f.right, h = Height() - f.top - f.bottom;
    // Bounds smaller than the frame give an empty client area, not a negative one.
    return RECT{0, 0, w < 0 ? 0 : w, h < 0 ? 0 : h};
}

void Form::SetClientSize(int width, int height) {
    RECT f = FrameInsets();
    // With insets 8, 31, 8 and 8, a client area of 400 by 300 needs bounds of 416 by 339.
    SetBounds(Left(), Top(), width + f.left + f.right, height + f.top + f.bottom);
    if (!HandleAllocated()) return;
    // The system may frame the window otherwise than the style predicts (menus, themes).
    RECT c = ClientRect();
    // Corrects by the measured difference: if 300 was asked for and the client area came out 290
    // high, dh is 10 and the window grows by that.
    int dw = width - platform::Width(c), dh = height - platform::Height(c);
    if (dw != 0 || dh != 0) SetBounds(Left(), Top(), Width() + dw, Height() + dh);
}

void Form::ScaleToWindowDpi() {
    HWND h = Handle();
    if (!h) return;
    int dpi = static_cast<int>(::GetDpiForWindow(h));
    if (dpi <= 0) dpi = 96;
    dpi_ = dpi;
    // Makes repeated calls harmless: the layout is scaled only when it was made for another
    // resolution.
    if (dpi == layoutDpi_) return;
    // Measured before the title bar and the controls change. Going from 96 to 144, 640 by 480
    // later becomes 960 by 720.
    RECT c = ClientRect();
    const int old = layoutDpi_;
    layoutDpi_ = dpi;
    if (titleBar_.Enabled()) titleBar_.SetHeight(::MulDiv(titleBar_.Height(), dpi, old));
    // Iterates over a copy, because scaling triggers re-alignment and handlers that may alter the
    // list of controls.
    for (auto* ctl : std::vector<Control*>(Controls())) ctl->ChangeScale(dpi, old);
    SetClientSize(::MulDiv(platform::Width(c), dpi, old), ::MulDiv(platform::Height(c), dpi, old));
}

POINT Form::ClientToScreen(POINT p) const {
    if (HWND h = WindowHandle()) {
        ::ClientToScreen(h, &p);
        return p;
    }
    if (Parent()) return WinControl::ClientToScreen(p);
    // Without a window the client origin is predicted from the bounds and the frame.
    RECT f = FrameInsets();
    return POINT{p.x + Left() + f.left, p.y + Top() + f.top};
}

RECT Form::MonitorBounds() {
    if (HWND h = Handle()) return MonitorBoundsOf(h);
    return MonitorBoundsAt(POINT{Left() + Width() / 2, Top() + Height() / 2});
}

void Form::ApplyStyle() {
    HWND h = WindowHandle();
    if (!h) return;
    CreateParams p;
    GetCreateParams(p);
    // These bits are runtime state that GetCreateParams does not know; overwriting them would make
    // the window lose track of being visible, maximised, minimised or disabled.
    LONG_PTR keep = ::GetWindowLongPtrW(h, GWL_STYLE) & (WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE | WS_DISABLED);
    ::SetWindowLongPtrW(h, GWL_STYLE, static_cast<LONG_PTR>(p.Style) | keep);
    ::SetWindowLongPtrW(h, GWL_EXSTYLE, p.ExStyle);
    ::SetWindowPos(h, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The extended style was just rewritten, so the layering attributes have to be applied again.
    ApplyAlpha();
}

void Form::ApplyAlpha() {
    HWND h = WindowHandle();
    if (!h) return;
    LONG_PTR ex = ::GetWindowLongPtrW(h, GWL_EXSTYLE);
    if (alphaBlend_ || transparentColor_) {
        // The layered bit has to be on before the attributes call, which fails without it.
        if (!(ex & WS_EX_LAYERED)) ::SetWindowLongPtrW(h, GWL_EXSTYLE, ex | WS_EX_LAYERED);
        DWORD flags = (alphaBlend_ ? LWA_ALPHA : 0) | (transparentColor_ ? LWA_COLORKEY : 0);
        ::SetLayeredWindowAttributes(h, static_cast<COLORREF>(transparentColorValue_ & 0xFFFFFF),
                                     alphaBlend_ ? alphaValue_ : 255, flags);
    } else if (ex & WS_EX_LAYERED) {
        ::SetWindowLongPtrW(h, GWL_EXSTYLE, ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
        ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

void Form::SetBorderStyle(platform::BorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    ApplyStyle();
    // The outer bounds stay the same, but another frame leaves a different client area.
    ClientSizeChanged();
}

void Form::SetBorderIcons(platform::BorderIcons icons) {
    borderIcons_ = icons;
    ApplyStyle();
}

void Form::SetAlphaBlend(bool v) {
    alphaBlend_ = v;
    ApplyAlpha();
}

void Form::SetAlphaBlendValue(BYTE v) {
    alphaValue_ = v;
    ApplyAlpha();
}

void Form::SetTransparentColor(bool v) {
    transparentColor_ = v;
    ApplyAlpha();
}

void Form::SetTransparentColorValue(int color) {
    transparentColorValue_ = color;
    ApplyAlpha();
}

void Form::SetOwnerWindow(HWND owner) {
    // For a top-level window this index sets the owner, which it then stays above. A child form is
    // left out, as its parent already places it.
    if (HWND h = Handle(); h && !Parent() && owner != h)
        ::SetWindowLongPtrW(h, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

void Form::SetFormStyle(platform::FormStyle s) {
    formStyle_ = s;
    if (HWND h = WindowHandle(); h && !Parent())
        ::SetWindowPos(h, s == platform::FormStyle::StayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::TitleBarChanged() {
    if (auto* panel = titleBar_.Control()) {
        panel->SetHeight(titleBar_.Height());
        panel->SetVisible(titleBar_.Enabled());
    }
    ApplyStyle();
    ClientSizeChanged();
    Invalidate();
}

RECT Form::TitleBarRect() const {
    auto* panel = const_cast<Form*>(this)->titleBar_.Control();
    // An empty rectangle stands for no usable title bar panel, and HitTest then finds no caption
    // area.
    if (!titleBar_.Enabled() || !panel || panel->Parent() != this || !panel->Visible()) return RECT{};
    return panel->BoundsRect();
}

void Form::SetWindowState(platform::WindowState s) {
    windowState_ = s;
    // A child form is not maximised by the system, so the parent is asked to lay it out again.
    if (Parent()) {
        Parent()->Realign();
        return;
    }
    if (HWND h = WindowHandle(); h && Visible())
        ::ShowWindow(h, s == WindowState::Maximized ? SW_MAXIMIZE : s == WindowState::Minimized ? SW_MINIMIZE : SW_RESTORE);
}

void Form::Show() {
    // Does nothing when the form is already visible; Show then only brings its window to the
    // foreground.
    SetVisible(true);
    if (!Parent()) {
        if (HWND h = WindowHandle()) ::SetForegroundWindow(h);
    }
}

void Form::Hide() { SetVisible(false); }

void Form::CenterOnScreen() {
    // Picks the monitor under the mouse pointer. A 640 by 480 form on a work area of 1920 by 1040
    // at the origin lands at (640, 280).
    RECT work = WorkAreaAt(CursorPos());
    SetBounds(work.left + (platform::Width(work) - Width()) / 2, work.top + (platform::Height(work) - Height()) / 2,
              Width(), Height());
}

void Form::VisibleChanged() {
    if (!Visible()) {
        if (HWND h = WindowHandle()) ::ShowWindow(h, SW_HIDE);
        if (OnHide) OnHide(this);
        return;
    }
    // Centres on the first showing only and before the window is shown, so a form hidden and shown
    // again stays where the user left it.
    if (!Parent() && !shownOnce_ && position_ == FormPosition::ScreenCenter) CenterOnScreen();
    HWND h = Handle();
    if (!h) return;
    shownOnce_ = true;
    // A child form is shown without being activated, unlike a top-level one.
    if (Parent()) {
        ::ShowWindow(h, SW_SHOWNA);
    } else {
        ::ShowWindow(h, windowState_ == WindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    }
    DoShow();
}

void Form::DoShow() {
    if (OnShow) OnShow(this);
}

bool Form::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void Form::Close() {
    if (!CloseQuery()) return;
    // A modal form only records the result. The loop in ShowModal sees it, asks CloseQuery once
    // more and hides the form; OnClose is not raised.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    Application* app = Application::Current();
    bool main = app && app->MainForm() == this;
    // This is the default that an OnClose handler may replace: closing the main form ends the
    // application, while other forms are merely hidden.
    CloseAction action = main ? CloseAction::Free : CloseAction::Hide;
    if (OnClose) OnClose(this, action);
    switch (action) {
    case CloseAction::None: break;
    case CloseAction::Hide: Hide(); break;
    case CloseAction::Minimize:
        if (HWND h = WindowHandle()) ::ShowWindow(h, SW_MINIMIZE);
        break;
    case CloseAction::Free:
        // Deletion is posted rather than done here, because Close often runs inside a handler of
        // this very form or of a control on it.
        Hide();
        if (main) app->Terminate();
        else if (HWND h = WindowHandle()) ::PostMessageW(h, kReleaseMessage, 0, 0);
        break;
    }
}

int Form::ShowModal() {
    modalResult_ = mrNone;
    modal_ = true;
    HWND self = Handle();
    // Taken before the form is shown, while the caller's window is still active; it becomes the
    // owner and gets the activation back at the end.
    HWND owner = ::GetActiveWindow();
    if (self && owner && owner != self && !Parent()) ::SetWindowLongPtrW(self, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    // A form opened from a click would otherwise leave the mouse captured by the clicked
    // control, whose window then takes every press meant for this one.
    ::ReleaseCapture();
    DisabledWindows disabled{self, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), &DisableOther, reinterpret_cast<LPARAM>(&disabled));
    Show();
    Application* app = Application::Current();
    while (modalResult_ == mrNone) {
        if (app) {
            // A false return ends the loop with modalResult_ still mrNone, so callers have to
            // expect that value too.
            if (!app->HandleMessage()) break;
        } else {
            MSG m;
            // Zero means WM_QUIT and -1 an error. The quit message is posted again so that the
            // enclosing loop ends as well.
            if (::GetMessageW(&m, nullptr, 0, 0) <= 0) {
                ::PostQuitMessage(0);
                break;
            }
            ::TranslateMessage(&m);
            ::DispatchMessageW(&m);
        }
        // A form that refuses to close stays open whatever result was set.
        if (modalResult_ != mrNone && !CloseQuery()) modalResult_ = mrNone;
    }
    // Done before hiding: with the owner still disabled, the system would activate some other
    // window, possibly of another program.
    for (HWND h : disabled.list) ::EnableWindow(h, TRUE);
    Hide();
    modal_ = false;
    // The former active window may have been destroyed while the loop ran.
    if (owner && ::IsWindow(owner)) ::SetActiveWindow(owner);
    return modalResult_;
}

void Form::SetActiveControl(WinControl* c) {
    activeControl_ = c;
    // When focus cannot be given yet the control is only remembered; WM_ACTIVATE and WM_SETFOCUS
    // pass focus to it later.
    if (c && Visible() && HandleAllocated() && c->CanFocus()) c->SetFocus();
}

void Form::CollectTabStops(WinControl* root, std::vector<WinControl*>& out) {
    for (auto* c : root->Controls()) {
        auto* w = dynamic_cast<WinControl*>(c);
        // A hidden or disabled container is skipped with everything inside it, since its children
        // could not take the focus either.
        if (!w || !w->Visible() || !w->Enabled()) continue;
        // Added before its own children, so the tab order runs depth first in the order of the
        // control lists.
        if (w->TabStop() && w->HandleAllocated()) out.push_back(w);
        CollectTabStops(w, out);
    }
}

void Form::SelectNext(WinControl* current, bool forward) {
    std::vector<WinControl*> stops;
    CollectTabStops(this, stops);
    if (stops.empty()) return;
    auto it = std::find(stops.begin(), stops.end(), current);
    size_t n = stops.size(), next;
    // An unknown current control starts at the first stop, or at the last when going backward.
    // Otherwise going back adds n - 1 so the unsigned index cannot drop below zero: from 0 of 4
    // stops, (0 + 3) % 4 is 3.
    if (it == stops.end()) next = forward ? 0 : n - 1;
    else next = (static_cast<size_t>(it - stops.begin()) + (forward ? 1 : n - 1)) % n;
    stops[next]->SetFocus();
}

void Form::Activated(bool active) {
    if (titleBar_.Control()) titleBar_.Control()->Invalidate();
    if (active) { if (OnActivate) OnActivate(this); }
    else if (OnDeactivate) OnDeactivate(this);
}

void Form::GetMinMaxInfo(MINMAXINFO&) {}

void Form::DpiChanged(int newDpi, int oldDpi, const RECT& suggested) {
    for (auto* c : std::vector<Control*>(Controls())) c->ChangeScale(newDpi, oldDpi);
    dpi_ = newDpi;
    // Both values are updated before the bounds change, so a later ScaleToWindowDpi does not scale
    // the layout a second time.
    layoutDpi_ = newDpi;
    SetBoundsRect(suggested);
}

LRESULT Form::HitTest(LPARAM lp) {
    // The system decides first, and only points it calls client area are reinterpreted, so the
    // remaining frame edges still resize the window.
    LRESULT r = DefaultHandler(WM_NCHITTEST, 0, lp);
    if (!titleBar_.Enabled() || r != HTCLIENT || Parent()) return r;
    // The casts keep the sign: on a monitor left of the primary one, x may be -10, which would
    // otherwise read as 65526.
    POINT p = ScreenToClient(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
    bool sizeable = borderStyle_ == platform::BorderStyle::Sizeable || borderStyle_ == platform::BorderStyle::SizeToolWin;
    // The client area reaches the window's top edge, so its first 5 pixels stand in for the
    // missing top border, with 8-pixel corners. A maximised window has no resize edge.
    if (sizeable && p.y < 5 && !::IsZoomed(WindowHandle())) {
        if (p.x < 8) return HTTOPLEFT;
        if (p.x >= ClientWidth() - 8) return HTTOPRIGHT;
        return HTTOP;
    }
    RECT bar = TitleBarRect();
    if (Contains(bar, p)) {
        auto* panel = titleBar_.Control();
        // Caption buttons stay client area so that the panel receives their mouse messages; the
        // rest of the bar drags the window.
        if (panel->ButtonAt(POINT{p.x - bar.left, p.y - bar.top}) == CaptionButton::None) return HTCAPTION;
    }
    return HTCLIENT;
}

LRESULT Form::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE: Close(); return 0;
    case WM_THEMECHANGED:
    case WM_SYSCOLORCHANGE:
        NotifyStyleChanged();
        return WinControl::WndProc(msg, wp, lp);
    case WM_ACTIVATE: {
        bool active = LOWORD(wp) != WA_INACTIVE;
        // The default handling would set the focus to the form itself, so it is skipped when the
        // remembered control takes the focus.
        if (active && activeControl_ && activeControl_->CanFocus() && !::IsIconic(WindowHandle()))
            activeControl_->SetFocus();
        else
            DefaultHandler(msg, wp, lp);
        Activated(active);
        return 0;
    }
    case WM_SETFOCUS:
        if (activeControl_ && activeControl_->CanFocus()) { activeControl_->SetFocus(); return 0; }
        return WinControl::WndProc(msg, wp, lp);
    case WM_GETMINMAXINFO:
        // The system's values are filled in first, so an override of GetMinMaxInfo adjusts only
        // what it needs.
        DefaultHandler(msg, wp, lp);
        GetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lp));
        return 0;
    case WM_NCCALCSIZE:
        // Only a nonzero wp means that lp points to NCCALCSIZE_PARAMS.
        if (wp && titleBar_.Enabled() && !Parent() && borderStyle_ != platform::BorderStyle::None) {
            auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lp);
            // Saved because the default handling shrinks this rectangle in place: a top of 100
            // might become 131 and is put back to 100. Left, right and bottom keep the system's
            // frame.
            LONG top = params->rgrc[0].top;
            DefaultHandler(msg, wp, lp);
            // The caption goes; a maximised window keeps its frame off screen.
            params->rgrc[0].top = top + (::IsZoomed(WindowHandle()) ? FrameInsets().bottom : 0);
            return 0;
        }
        return DefaultHandler(msg, wp, lp);
    case WM_NCHITTEST: return HitTest(lp);
    case WM_WINDOWPOSCHANGED:
        // The user can maximise or minimise through the system, so the state is read back from the
        // window.
        if (!Parent() && Visible()) {
            HWND h = WindowHandle();
            windowState_ = ::IsZoomed(h) ? WindowState::Maximized : ::IsIconic(h) ? WindowState::Minimized : WindowState::Normal;
        }
        return WinControl::WndProc(msg, wp, lp);
    case kColorizationChanged: ColorizationChanged(); return 0;
    case WM_DPICHANGED:
        // dpi_ still holds the old resolution here and gives the divider for scaling.
        DpiChanged(LOWORD(wp), dpi_, *reinterpret_cast<RECT*>(lp));
        return 0;
    // Returns at once, since no member may be touched after the deletion.
    case kReleaseMessage: delete this; return 0;
    default: return WinControl::WndProc(msg, wp, lp);
    }
}

void Form::DescribeAccessible(AccessibleDescription& d) const { d.Role = ROLE_SYSTEM_DIALOG; }

} // namespace platform
