/*
 * Paints a form's caption area with its buttons and turns mouse and screen-reader input into
 * window commands. CustomTitleBar holds the settings and tells the form when the enabled state,
 * height or panel changes; its colours are plain fields, so a change to them shows after
 * Invalidate. ButtonRect is the one source of button geometry: painting, hit testing and
 * accessibility go through it. The mouse handlers keep hot_ and pressed_, which drawing and
 * accessibility read, and both a completed click and a reader's action end in Perform.
 */
#include "platform/TitleBar.h"

#include <oleacc.h>

#include "platform/Form.h"

namespace platform {

void CustomTitleBar::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    form_.TitleBarChanged();
}

void CustomTitleBar::SetHeight(int h) {
    if (h == height_) return;
    height_ = h;
    form_.TitleBarChanged();
}

void CustomTitleBar::SetControl(TitleBarPanel* panel) {
    control_ = panel;
    form_.TitleBarChanged();
}

void CustomTitleBar::Invalidate() {
    if (control_) control_->Invalidate();
}

namespace {
// Width of one button at 96 DPI; ButtonRect scales it.
constexpr int kButtonWidth = 46;
constexpr int kCloseHover = 0x2311E8;
} // namespace

TitleBarPanel::TitleBarPanel(Component* owner) : GraphicControl(owner) {
    SetBounds(0, 0, 200, 32);
    SetAlign(platform::Align::Top);
}

// Gives null unless the panel sits directly on a form; the callers check for that.
Form* TitleBarPanel::OwnerForm() const { return dynamic_cast<Form*>(Parent()); }

// Places the buttons from the right edge inwards. At 96 DPI in a 200-wide panel Close spans 154 to
// 200, Maximize 108 to 154 and Minimize 62 to 108. At 144 DPI each is 69 wide.
RECT TitleBarPanel::ButtonRect(CaptionButton b) const {
    Form* f = OwnerForm();
    if (!f || b == CaptionButton::None) return RECT{};
    bool sizeable = f->BorderStyle() == BorderStyle::Sizeable || f->BorderStyle() == BorderStyle::SizeToolWin;
    int slot = 0;
    for (CaptionButton c : {CaptionButton::Close, CaptionButton::Maximize, CaptionButton::Minimize}) {
        bool present = c == CaptionButton::Close ||
                       (c == CaptionButton::Maximize && sizeable && (f->BorderIcons() & biMaximize)) ||
                       (c == CaptionButton::Minimize && (f->BorderIcons() & biMinimize) &&
                        f->BorderStyle() != BorderStyle::Dialog && f->BorderStyle() != BorderStyle::None);
        // A button that is not present yields an empty rectangle and takes no slot, so the next
        // one moves right: without Maximize, Minimize spans 108 to 154.
        if (!present) {
            if (c == b) return RECT{};
            continue;
        }
        const int w = ::MulDiv(kButtonWidth, f->Dpi(), 96);
        if (c == b) return RECT{Width() - (slot + 1) * w, 0, Width() - slot * w, Height()};
        ++slot;
    }
    return RECT{};
}

CaptionButton TitleBarPanel::ButtonAt(POINT p) const {
    for (CaptionButton c : {CaptionButton::Close, CaptionButton::Maximize, CaptionButton::Minimize})
        if (Contains(ButtonRect(c), p)) return c;
    return CaptionButton::None;
}

void TitleBarPanel::Paint() {
    Form* f = OwnerForm();
    if (!f) return;
    const auto& bar = f->CustomTitleBar();
    bool active = f->FormHandle() && ::GetActiveWindow() == f->FormHandle();
    auto& c = Canvas();
    c.Brush().Style = BrushStyle::Solid;
    c.Brush().Color = active ? bar.BackgroundColor : bar.InactiveBackgroundColor;
    c.FillRect(RECT{0, 0, Width(), Height()});
    // Shrinks to the left edge of the leftmost button shown, so that the caption text ends before
    // the buttons. This relies on the loop running from right to left.
    int right = Width();
    for (CaptionButton b : {CaptionButton::Close, CaptionButton::Maximize, CaptionButton::Minimize}) {
        RECT r = ButtonRect(b);
        if (IsEmptyRect(r)) continue;
        DrawButton(b, bar, active);
        right = r.left;
    }
    if (bar.ShowCaption) {
        c.Brush().Style = BrushStyle::Clear;
        c.Font().SetName(L"Segoe UI");
        // 12 pixels at 96 DPI, 18 at 144.
        c.Font().SetHeight(-::MulDiv(12, f->Dpi(), 96));
        c.Font().SetColor(active ? bar.ForegroundColor : bar.InactiveForegroundColor);
        RECT text{::MulDiv(12, f->Dpi(), 96), 0, right - 8, Height()};
        c.TextRect(text, f->Caption(), DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}

void TitleBarPanel::DrawButton(CaptionButton b, const CustomTitleBar& bar, bool active) {
    auto& c = Canvas();
    RECT r = ButtonRect(b);
    int bg = active ? bar.ButtonBackgroundColor : bar.ButtonInactiveBackgroundColor;
    int fg = active ? bar.ButtonForegroundColor : bar.ButtonInactiveForegroundColor;
    // The pressed look needs the pointer still over the pressed button. Dragging off it brings
    // back the normal look, in step with MouseUp, which then does nothing.
    if (hot_ == b && pressed_ == b) {
        bg = b == CaptionButton::Close ? kCloseHover : bar.ButtonPressedBackgroundColor;
        fg = b == CaptionButton::Close ? 0xFFFFFF : bar.ButtonPressedForegroundColor;
    } else if (hot_ == b) {
        bg = b == CaptionButton::Close ? kCloseHover : bar.ButtonHoverBackgroundColor;
        fg = b == CaptionButton::Close ? 0xFFFFFF : bar.ButtonHoverForegroundColor;
    }
    c.Brush().Style = BrushStyle::Solid;
    c.Brush().Color = bg;
    c.FillRect(r);
    // Glyphs of 10 pixels, drawn as lines: they need no icon font.
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    c.Pen() = platform::Pen{fg, 1, PenStyle::Solid};
    c.Brush().Style = BrushStyle::Clear;
    Form* f = OwnerForm();
    switch (b) {
    case CaptionButton::Minimize:
        c.MoveTo(cx - 5, cy);
        c.LineTo(cx + 5, cy);
        break;
    case CaptionButton::Maximize:
        if (f && f->WindowState() == WindowState::Maximized) {
            // The restore glyph: a front square, then two lines for the visible edges of a second
            // square behind it.
            c.Rectangle(RECT{cx - 5, cy - 3, cx + 3, cy + 5});
            c.MoveTo(cx - 3, cy - 5);
            c.LineTo(cx + 5, cy - 5);
            c.LineTo(cx + 5, cy + 3);
        } else {
            c.Rectangle(RECT{cx - 5, cy - 5, cx + 5, cy + 5});
        }
        break;
    case CaptionButton::Close:
        c.MoveTo(cx - 5, cy - 5);
        c.LineTo(cx + 6, cy + 6);
        c.MoveTo(cx + 5, cy - 5);
        c.LineTo(cx - 6, cy + 6);
        break;
    default: break;
    }
}

void TitleBarPanel::SetHot(CaptionButton b) {
    // Mouse moves arrive often; a repaint is needed just when the pointer changes buttons.
    if (b == hot_) return;
    hot_ = b;
    Invalidate();
}

void TitleBarPanel::MouseMove(ShiftState shift, int x, int y) {
    SetHot(ButtonAt(POINT{x, y}));
    GraphicControl::MouseMove(shift, x, y);
}

void TitleBarPanel::MouseLeave() {
    SetHot(CaptionButton::None);
    GraphicControl::MouseLeave();
}

void TitleBarPanel::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    if (button == MouseButton::Left) {
        // A press on the bare caption stores None, which MouseUp ignores.
        pressed_ = ButtonAt(POINT{x, y});
        Invalidate();
    }
    GraphicControl::MouseDown(button, shift, x, y);
}

void TitleBarPanel::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
    // Remembers the button before clearing the field, so the repaint shows it released while the
    // check below still knows what was pressed.
    CaptionButton b = pressed_;
    pressed_ = CaptionButton::None;
    Invalidate();
    GraphicControl::MouseUp(button, shift, x, y);
    Form* f = OwnerForm();
    // Acts when press and release fall on the same button: pressing Close and letting go over
    // Maximize does nothing.
    if (button != MouseButton::Left || !f || b == CaptionButton::None || ButtonAt(POINT{x, y}) != b) return;
    Perform(b);
}

void TitleBarPanel::Perform(CaptionButton b) {
    Form* f = OwnerForm();
    HWND h = f ? f->FormHandle() : nullptr;
    if (!h) return;
    switch (b) {
    case CaptionButton::Minimize: ::ShowWindow(h, SW_MINIMIZE); break;
    // Asks the window itself for its state, so the same button maximizes and restores.
    case CaptionButton::Maximize: ::ShowWindow(h, ::IsZoomed(h) ? SW_RESTORE : SW_MAXIMIZE); break;
    // Posted, not sent: the form handles the close from the message loop, after the mouse or
    // accessibility call that led here has returned. Sent, it could destroy this panel while its
    // methods still run.
    case CaptionButton::Close: ::PostMessageW(h, WM_CLOSE, 0, 0); break;
    default: break;
    }
}

// What a screen reader is told.

void TitleBarPanel::DescribeAccessible(AccessibleDescription& d) const {
    d.Role = ROLE_SYSTEM_TITLEBAR;
    // A name already set wins over the form's caption.
    if (Form* f = OwnerForm(); f && d.Name.empty()) d.Name = f->Caption();
}

std::vector<CaptionButton> TitleBarPanel::ShownButtons() const {
    std::vector<CaptionButton> shown;
    // Runs opposite to ButtonRect, because item indexes count from the left. The list is built
    // anew for each call, so an index refers to the buttons shown at that moment: without
    // Maximize, index 1 is Close.
    for (CaptionButton c : {CaptionButton::Minimize, CaptionButton::Maximize, CaptionButton::Close}) {
        const RECT r = ButtonRect(c);
        if (r.right > r.left) shown.push_back(c);
    }
    return shown;
}

int TitleBarPanel::AccessibleItemCount() const { return static_cast<int>(ShownButtons().size()); }

AccessibleDescription TitleBarPanel::DescribeAccessibleItem(int index) const {
    AccessibleDescription d;
    const auto shown = ShownButtons();
    // An index out of range gets an empty description.
    if (index < 0 || index >= static_cast<int>(shown.size())) return d;
    d.Role = ROLE_SYSTEM_PUSHBUTTON;
    d.DefaultAction = L"Press";
    switch (shown[static_cast<size_t>(index)]) {
    case CaptionButton::Minimize: d.Name = L"Minimize"; break;
    case CaptionButton::Maximize: {
        Form* f = OwnerForm();
        // Follows the same test as Perform, so the name tells what pressing would do.
        d.Name = f && f->FormHandle() && ::IsZoomed(f->FormHandle()) ? L"Restore" : L"Maximize";
        break;
    }
    default: d.Name = L"Close"; break;
    }
    if (pressed_ == shown[static_cast<size_t>(index)]) d.State |= STATE_SYSTEM_PRESSED;
    if (hot_ == shown[static_cast<size_t>(index)]) d.State |= STATE_SYSTEM_HOTTRACKED;
    return d;
}

RECT TitleBarPanel::AccessibleItemBounds(int index) const {
    const auto shown = ShownButtons();
    return index >= 0 && index < static_cast<int>(shown.size()) ? ButtonRect(shown[static_cast<size_t>(index)]) : RECT{};
}

bool TitleBarPanel::DoAccessibleItemAction(int index) {
    const auto shown = ShownButtons();
    // Refuses while the panel is not showing, so a reader cannot press a button the user does not
    // see.
    if (index < 0 || index >= static_cast<int>(shown.size()) || !Showing()) return false;
    Perform(shown[static_cast<size_t>(index)]);
    return true;
}

} // namespace platform
