/*
 * Keeps at most one hint window alive, in a state object built on first use. ShowHintFor drops the
 * old hint, creates a window through the installed factory or as the plain class, asks it for its
 * size, places it near the pointer and activates it. HideHintOf destroys the window rather than
 * hiding it, so a pointer taken from ActiveHintWindow dies with it.
 */
#include "platform/Hints.h"
#include "platform/Screen.h"

namespace platform {

namespace {
// The application's hint window class and the one hint on screen.
struct HintState {
    HintWindowFactory factory;
    std::unique_ptr<HintWindow> window;
    Control* owner = nullptr;
};

HintState& State() {
    static HintState state;
    return state;
}
} // namespace

HintWindow::HintWindow(Component* owner) : WinControl(owner) {
    SetVisible(false);
    SetColor(0xE1FFFF);
}

void HintWindow::GetCreateParams(CreateParams& p) {
    WinControl::GetCreateParams(p);
    // Having no parent makes it a top-level popup, so screen coordinates apply and a form's edges
    // don't clip it.
    p.Parent = nullptr;
    p.Style = WS_POPUP | WS_BORDER;
    p.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    p.ClassName = L"OrvaHint";
    p.ClassStyle = CS_SAVEBITS | CS_DROPSHADOW;
}

Canvas& HintWindow::MeasureCanvas() {
    if (!measure_) {
        measureDc_.reset(::CreateCompatibleDC(nullptr));
        measure_ = std::make_unique<platform::Canvas>(measureDc_.get());
    }
    return *measure_;
}

RECT HintWindow::CalcHintRect(int maxWidth, const std::wstring& hint, const void*) {
    auto& c = MeasureCanvas();
    RECT r{0, 0, maxWidth, 0};
    c.TextRect(r, hint, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // Room around the text: a measured 100 by 16 becomes 108 by 20.
    r.right += 8;
    r.bottom += 4;
    return r;
}

void HintWindow::ActivateHint(const RECT& screenRect, const std::wstring& hint) {
    SetText(hint);
    SetBoundsRect(screenRect);
    if (HWND h = Handle()) {
        ::SetWindowPos(h, HWND_TOPMOST, screenRect.left, screenRect.top, Width(), Height(),
                       SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ::InvalidateRect(h, nullptr, FALSE);
    }
}

bool HintWindow::NcPaint(HDC) { return false; }

LRESULT HintWindow::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // Mouse hits pass to the window beneath in the same thread, so the hint doesn't take them from
    // it.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCPAINT: {
        base::WindowDc dc(WindowHandle());
        if (NcPaint(dc.get())) return 0;
        return DefaultHandler(msg, wp, lp);
    }
    default: return WinControl::WndProc(msg, wp, lp);
    }
}

void SetHintWindowClass(HintWindowFactory factory) {
    HideHintOf(nullptr);
    State().factory = std::move(factory);
}

std::unique_ptr<HintWindow> CreateHintWindow() {
    auto& s = State();
    if (s.factory) return s.factory();
    return std::make_unique<HintWindow>(nullptr);
}

void ShowHintFor(Control* control, POINT screen) {
    // Done before the checks, so a control without a hint still clears the previous one.
    HideHintOf(nullptr);
    if (!control || control->Hint().empty() || !control->ShowHint()) return;
    auto& s = State();
    s.window = CreateHintWindow();
    s.owner = control;
    RECT r = s.window->CalcHintRect(300, control->Hint(), nullptr);
    RECT work = WorkAreaAt(screen);
    int x = screen.x, y = screen.y + 20;
    if (x + platform::Width(r) > work.right) x = work.right - platform::Width(r);
    // A hint 20 high for a pointer at y 1030, with the work area ending at 1040, would reach 1070,
    // so it goes above, at 1006.
    if (y + platform::Height(r) > work.bottom) y = screen.y - platform::Height(r) - 4;
    s.window->ActivateHint(Offset(r, x, y), control->Hint());
}

void HideHintOf(Control* control) {
    auto& s = State();
    if (!s.window) return;
    if (control && control != s.owner) return;
    s.owner = nullptr;
    s.window.reset();
}

HintWindow* ActiveHintWindow() { return State().window.get(); }

} // namespace platform
