/*
 * Keeps a control's place, visibility, colour, text and accessible description, and tells the
 * parent window when they change. The setters compare first, store the new state, then call the
 * virtual hooks and the parent, so a hook sees the finished value and a repeated call ends at
 * once. A control without a window of its own paints, finds its screen position and captures the
 * mouse through its parent, so these steps do nothing or use plain offsets while it has none. Size
 * changes pass through SetBounds, which leads to Resize and the parent's re-alignment.
 */
#include "platform/Control.h"

#include <oleacc.h>

#include "platform/Accessible.h"
#include "platform/Hints.h"
#include "platform/WinControl.h"

namespace platform {

ControlMargins& ControlMargins::operator=(const platform::Margins& m) {
    Set(m.Left, m.Top, m.Right, m.Bottom);
    return *this;
}

void ControlMargins::Set(int l, int t, int r, int b) {
    if (l == m_.Left && t == m_.Top && r == m_.Right && b == m_.Bottom) return;
    m_ = platform::Margins{l, t, r, b};
    // Only a control aligned with its margins moves; the page slides rely on this re-alignment.
    if (owner_.AlignWithMargins()) owner_.RequestParentRealign();
}

Control::Control(Component* owner) : Component(owner) {}

// Marks the control as being destroyed before anything else, so that code reached from the hint or
// from the parent's RemoveControl can already see that state.
Control::~Control() {
    MarkDestroying();
    HideHintOf(this);
    if (parent_) parent_->RemoveControl(this);
}

// The parent pointer is not assigned here; removal and insertion are left to the two parents. The
// colour is taken after the insertion because AdoptParentColor reads the new parent, and
// ParentChanged runs last, also when the parent becomes null.
void Control::SetParent(WinControl* parent) {
    if (parent == parent_) return;
    if (parent_) parent_->RemoveControl(this);
    if (parent) parent->InsertControl(this);
    AdoptParentColor();
    ParentChanged();
}

Form* Control::ParentForm() const {
    // A form that is itself a child (a sheet over another form) belongs to its outermost form.
    const Control* top = this;
    while (top->parent_) top = top->parent_;
    return const_cast<Control*>(top)->AsForm();
}

// Unlike ParentForm, this stops at the first form met. For a button on a sheet that lies on a main
// form it gives the sheet, while ParentForm gives the main form.
Form* Control::TabForm() const {
    for (const Control* c = this; c; c = c->parent_)
        if (Form* f = const_cast<Control*>(c)->AsForm()) return f;
    return nullptr;
}

void Control::SetBounds(int left, int top, int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    // Unchanged bounds end here, so a re-alignment that sets the same rectangle again causes no
    // further round of notifications.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    bool sized = width != width_ || height != height_;
    bool moved = left != left_ || top != top_;
    // The four fields are stored before any notification, since Resize handlers and the parent's
    // Realign may read them or call SetBounds again.
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    BoundsChanged(sized);
    if (moved) Moved();
}

void Control::BoundsChanged(bool sizeChanged) {
    if (parent_ && parent_->HandleAllocated()) parent_->InvalidateRect(nullptr);
    if (sizeChanged) Resize();
    RequestParentRealign();
}

void Control::RequestParentRealign() {
    // An unaligned control leaves its siblings' layout alone, so no Realign is needed;
    // ChildChanged is still told.
    if (parent_ && align_ != platform::Align::None) parent_->Realign();
    if (parent_) parent_->ChildChanged(this);
}

void Control::SetAlign(platform::Align a) {
    if (a == align_) return;
    align_ = a;
    if (parent_) parent_->Realign();
}

void Control::SetAlignWithMargins(bool v) {
    if (v == alignWithMargins_) return;
    alignWithMargins_ = v;
    if (parent_) parent_->Realign();
}

void Control::SetAnchors(platform::Anchors a) { anchors_ = a; }

void Control::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    VisibleChanged();
    NotifyAccessibleEvent(v ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE);
    if (parent_) {
        if (parent_->HandleAllocated()) parent_->InvalidateRect(nullptr);
        parent_->Realign();
        parent_->ChildChanged(this);
    }
}

void Control::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    EnabledChanged();
    NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE);
}

bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void Control::BringToFront() {
    if (parent_) parent_->MoveToFront(this);
}

void Control::SetColor(int c) {
    // Cleared even when the colour stays the same, so the control stops following its parent from
    // here on.
    parentColor_ = false;
    ApplyColor(c);
}

void Control::ApplyColor(int c) {
    if (c == color_) return;
    color_ = c;
    Invalidate();
    ColorChanged();
}

void Control::SetParentColor(bool v) {
    if (v == parentColor_) return;
    parentColor_ = v;
    AdoptParentColor();
}

void Control::AdoptParentColor() {
    // Uses ApplyColor because SetColor would switch parentColor_ off and end the following after
    // one change.
    if (parentColor_ && parent_) ApplyColor(parent_->Color());
}

void Control::SetText(const std::wstring& t) {
    if (t == text_) return;
    text_ = t;
    TextChanged();
    NotifyAccessibleEvent(EVENT_OBJECT_NAMECHANGE);
}

// Goes from general to specific: the generic name, role and states first, then the kind, then the
// control's own details, so each later step can overwrite the earlier ones. The base
// DescribeAccessibleKind, for example, replaces the client role with the graphic one.
AccessibleDescription Control::DescribeForAccessibility() const {
    AccessibleDescription d;
    d.Name = text_;
    d.Role = ROLE_SYSTEM_CLIENT;
    if (!Showing()) d.State |= STATE_SYSTEM_INVISIBLE;
    // One disabled ancestor is enough to make the control unavailable, although its own enabled_
    // stays true.
    for (const Control* c = this; c; c = c->parent_)
        if (!c->enabled_) d.State |= STATE_SYSTEM_UNAVAILABLE;
    DescribeAccessibleKind(d);
    DescribeAccessible(d);
    // The owner's name wins: it is given where the text says nothing (icons, pictures).
    if (!accessibleName_.empty()) d.Name = accessibleName_;
    return d;
}

void Control::DescribeAccessible(AccessibleDescription&) const {}

void Control::DescribeAccessibleKind(AccessibleDescription& d) const { d.Role = ROLE_SYSTEM_GRAPHIC; }

void Control::NotifyAccessibleEvent(unsigned long event) const { RaiseAccessibleEvent(*this, event); }

void Control::Invalidate() {
    // Bounds are in the parent's client coordinates, so they can be passed to its window
    // unchanged. Without a window there is nothing to repaint yet.
    if (parent_ && parent_->HandleAllocated()) {
        RECT r = BoundsRect();
        parent_->InvalidateRect(&r);
    }
}

void Control::Repaint() {
    Invalidate();
    Update();
}

void Control::Update() {
    if (parent_) parent_->Update();
}

POINT Control::ClientToScreen(POINT p) const {
    if (parent_) return parent_->ClientToScreen(POINT{p.x + left_, p.y + top_});
    return POINT{p.x + left_, p.y + top_};
}

// Subtracts the screen position of the control's own corner: with the corner at (100, 50), the
// screen point (130, 70) becomes (30, 20).
POINT Control::ScreenToClient(POINT p) const {
    POINT origin = ClientToScreen(POINT{0, 0});
    return POINT{p.x - origin.x, p.y - origin.y};
}

bool Control::MouseCapture() const { return parent_ && parent_->CapturedChild() == this; }

void Control::SetMouseCapture(bool capture) {
    if (parent_) parent_->SetCapturedChild(capture ? this : nullptr);
}

LRESULT Control::WndProc(UINT, WPARAM, LPARAM) { return 0; }

void Control::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void Control::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void Control::MouseMove(ShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void Control::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void Control::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void Control::Click() {
    if (OnClick) OnClick(this);
}

void Control::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void Control::Resize() {
    if (OnResize) OnResize(this);
}

void Control::ChangeScale(int multiplier, int divider) {
    // Equal values would change nothing, and a zero divider has no meaningful scale.
    if (divider == 0 || multiplier == divider) return;
    auto s = [&](int v) { return ::MulDiv(v, multiplier, divider); };
    const platform::Margins m = margins_.Value();
    margins_ = platform::Margins{s(m.Left), s(m.Top), s(m.Right), s(m.Bottom)};
    // Edges, not sizes: controls that touched before still touch, none overlaps by a rounding.
    SetBounds(s(left_), s(top_), s(left_ + width_) - s(left_), s(top_ + height_) - s(top_));
}

void Control::ParentResized(int oldW, int oldH, int newW, int newH) {
    // Aligned controls get their place from the parent's Realign, so anchors do not apply to them.
    if (align_ != platform::Align::None) return;
    int dw = newW - oldW, dh = newH - oldH;
    if (dw == 0 && dh == 0) return;
    int l = left_, t = top_, w = width_, h = height_;
    // With the parent growing from 200 to 260, dw is 60: both side anchors widen the control by
    // 60, the right one alone moves it by 60, and neither moves it by 30. The vertical block works
    // the same way.
    if (anchors_ & akRight) {
        if (anchors_ & akLeft) w += dw; else l += dw;
    } else if (!(anchors_ & akLeft)) {
        l += dw / 2;
    }
    if (anchors_ & akBottom) {
        if (anchors_ & akTop) h += dh; else t += dh;
    } else if (!(anchors_ & akTop)) {
        t += dh / 2;
    }
    SetBounds(l, t, w, h);
}

} // namespace platform
