#pragma once
// What windowed and graphic controls share: parent, bounds, alignment, visibility, input events.
#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Input.h"
#include <functional>
#include <string>

namespace platform {

class Control;
class WinControl;
class Form;

enum class Align { None, Top, Bottom, Left, Right, Client };
enum AnchorFlag : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using Anchors = unsigned;

struct Margins {
    int Left = 3, Top = 3, Right = 3, Bottom = 3;
};

// A control's outer distances for aligning with margins; a change re-aligns the parent.
class ControlMargins {
public:
    explicit ControlMargins(Control& owner) noexcept : owner_(owner) {}
    ControlMargins(const ControlMargins&) = delete;
    // Sets all four at once (one re-alignment).
    ControlMargins& operator=(const platform::Margins& m);
    int Left() const noexcept { return m_.Left; }
    int Top() const noexcept { return m_.Top; }
    int Right() const noexcept { return m_.Right; }
    int Bottom() const noexcept { return m_.Bottom; }
    void SetLeft(int v) { Set(v, m_.Top, m_.Right, m_.Bottom); }
    void SetTop(int v) { Set(m_.Left, v, m_.Right, m_.Bottom); }
    void SetRight(int v) { Set(m_.Left, m_.Top, v, m_.Bottom); }
    void SetBottom(int v) { Set(m_.Left, m_.Top, m_.Right, v); }
    const platform::Margins& Value() const noexcept { return m_; }

private:
    void Set(int l, int t, int r, int b);
    Control& owner_;
    platform::Margins m_;
};

// What assistive technology is told about a control. Role and State take the accessibility
// layer's ROLE_SYSTEM_* and STATE_SYSTEM_* values; an empty DefaultAction means none.
struct AccessibleDescription {
    long Role = 0;
    long State = 0;
    std::wstring Name, Value, DefaultAction;
};

using NotifyEvent = std::function<void(Control* sender)>;
using MouseEvent = std::function<void(Control* sender, MouseButton button, ShiftState shift, int x, int y)>;
using MouseMoveEvent = std::function<void(Control* sender, ShiftState shift, int x, int y)>;

class Control : public Component {
public:
    explicit Control(Component* owner);
    ~Control() override;

    WinControl* Parent() const noexcept { return parent_; }
    void SetParent(WinControl* parent);
    // The form this control lies on, walking up the parents.
    Form* ParentForm() const;
    // The form whose tab order this control follows: the nearest form around it (itself when
    // it is one), so that a sheet laid over a form keeps the focus among its own controls.
    Form* TabForm() const;

    int Left() const noexcept { return left_; }
    int Top() const noexcept { return top_; }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    RECT BoundsRect() const noexcept { return platform::BoundsRect(left_, top_, width_, height_); }
    void SetBoundsRect(const RECT& r) { SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top); }
    // The area children and content use, in the control's own coordinates.
    virtual RECT ClientRect() const { return RECT{0, 0, width_, height_}; }
    int ClientWidth() const { return platform::Width(ClientRect()); }
    int ClientHeight() const { return platform::Height(ClientRect()); }

    platform::Align Align() const noexcept { return align_; }
    void SetAlign(platform::Align a);
    ControlMargins& Margins() noexcept { return margins_; }
    const ControlMargins& Margins() const noexcept { return margins_; }
    bool AlignWithMargins() const noexcept { return alignWithMargins_; }
    void SetAlignWithMargins(bool v);
    platform::Anchors Anchors() const noexcept { return anchors_; }
    void SetAnchors(platform::Anchors a);

    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool v);
    // Visible here and in every parent.
    bool Showing() const;

    const std::wstring& Hint() const noexcept { return hint_; }
    void SetHint(const std::wstring& h) { hint_ = h; }
    bool ShowHint() const noexcept { return showHint_; }
    void SetShowHint(bool v) noexcept { showHint_ = v; }
    platform::Cursor Cursor() const noexcept { return cursor_; }
    void SetCursor(platform::Cursor c) noexcept { cursor_ = c; }
    int Color() const noexcept { return color_; }
    // An explicit colour ends ParentColor.
    virtual void SetColor(int c);
    // On: the control takes its parent's colour now and follows every change of it.
    bool ParentColor() const noexcept { return parentColor_; }
    void SetParentColor(bool v);
    const std::wstring& Text() const noexcept { return text_; }
    virtual void SetText(const std::wstring& t);

    // The name a screen reader says; empty: the control's text. Icon-only controls need one.
    const std::wstring& AccessibleName() const noexcept { return accessibleName_; }
    void SetAccessibleName(const std::wstring& name) { accessibleName_ = name; }
    // The generic parts (name, visibility, availability, focus), then the control's own.
    AccessibleDescription DescribeForAccessibility() const;
    // A screen reader asked for the default action; false when the control has none or is unavailable.
    virtual bool DoAccessibleDefaultAction() { return false; }
    // A screen reader sets the value (editable controls); false when the control takes none.
    virtual bool SetAccessibleValue(const std::wstring&) { return false; }
    // Parts drawn inside the control that a reader meets as objects of their own (a title bar's
    // buttons, a menu's items). When there are any they are its accessible children in place of
    // its controls; their bounds are in the control's client pixels.
    virtual int AccessibleItemCount() const { return 0; }
    virtual AccessibleDescription DescribeAccessibleItem(int) const { return {}; }
    virtual RECT AccessibleItemBounds(int) const { return RECT{}; }
    virtual bool DoAccessibleItemAction(int) { return false; }
    // Raises a WinEvent (EVENT_OBJECT_*) for this control, if it is on a window.
    void NotifyAccessibleEvent(unsigned long event) const;

    virtual bool IsWindowed() const noexcept { return false; }
    // The form this control is, if it is one (forms say so themselves: the base knows no descendant).
    virtual Form* AsForm() noexcept { return nullptr; }
    // Covers its whole bounds with its own pixels: the parent need not paint behind it.
    virtual bool Opaque() const noexcept { return false; }
    // The system's look changed (visual style or system colours).
    virtual void StyleChanged() {}
    // Puts the control above its siblings (last in the parent's list, top of the window order).
    void BringToFront();
    virtual void Invalidate();
    // Invalidates and paints at once.
    virtual void Repaint();
    void Update();
    // Handles a message as if the window had received it (broadcasts reach graphic controls this way).
    LRESULT Perform(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return WndProc(msg, wp, lp); }

    virtual POINT ClientToScreen(POINT p) const;
    POINT ScreenToClient(POINT p) const;
    bool MouseCapture() const;
    void SetMouseCapture(bool capture);
    // The pointer is over this control (between enter and leave).
    bool MouseInControl() const noexcept { return mouseInside_; }

    // Loading, destroying or orphaned: the state checks of the framework's controls.
    bool IsReading() const noexcept { return IsLoading(); }

    NotifyEvent OnClick, OnDblClick, OnMouseEnter, OnMouseLeave, OnResize;
    MouseEvent OnMouseDown, OnMouseUp;
    MouseMoveEvent OnMouseMove;

    // Entry points for the parent window's routing of input; not for general use.
    void DispatchMouseDown(MouseButton b, ShiftState s, int x, int y) { MouseDown(b, s, x, y); }
    void DispatchMouseUp(MouseButton b, ShiftState s, int x, int y) { MouseUp(b, s, x, y); }
    void DispatchMouseMove(ShiftState s, int x, int y) { MouseMove(s, x, y); }
    void DispatchMouseEnter() { mouseInside_ = true; MouseEnter(); }
    void DispatchMouseLeave() { mouseInside_ = false; MouseLeave(); }
    void DispatchClick() { Click(); }
    void DispatchDblClick() { DblClick(); }
    virtual void ChangeScale(int multiplier, int divider);
    // Called by the parent when its client area changed size: anchored controls follow.
    void ParentResized(int oldClientWidth, int oldClientHeight, int newClientWidth, int newClientHeight);

protected:
    virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
    virtual void MouseDown(MouseButton button, ShiftState shift, int x, int y);
    virtual void MouseUp(MouseButton button, ShiftState shift, int x, int y);
    virtual void MouseMove(ShiftState shift, int x, int y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void Click();
    // The left button's second press of a double click (after its MouseDown).
    virtual void DblClick();
    virtual void Resize();
    // Role, value, default action and the states beyond the generic ones.
    virtual void DescribeAccessible(AccessibleDescription& description) const;
    // What kind of object a reader meets: a graphic here; windowed controls add their focus states.
    virtual void DescribeAccessibleKind(AccessibleDescription& description) const;
    virtual void EnabledChanged() {}
    virtual void VisibleChanged() {}
    virtual void ParentChanged() {}
    virtual void TextChanged() {}
    virtual void Moved() {}
    // After bounds changed: the window moves; the parent re-aligns.
    virtual void BoundsChanged(bool sizeChanged);
    void RequestParentRealign();
    // Stores the colour without touching ParentColor; invalidates and tells the children.
    void ApplyColor(int c);
    virtual void ColorChanged() {}
    // With ParentColor on, takes the parent's current colour.
    void AdoptParentColor();

private:
    friend class WinControl;
    friend class ControlMargins;
    WinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    platform::Align align_ = platform::Align::None;
    ControlMargins margins_{*this};
    bool alignWithMargins_ = false;
    platform::Anchors anchors_ = akLeft | akTop;
    bool visible_ = true, enabled_ = true, showHint_ = true, parentColor_ = false, mouseInside_ = false;
    std::wstring hint_, text_, accessibleName_;
    platform::Cursor cursor_ = platform::Cursor::Default;
    int color_ = 0xF0F0F0;
};

} // namespace platform
