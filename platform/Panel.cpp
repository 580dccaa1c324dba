/*
 * Fills and frames a panel and works out how much room the frame leaves for its children. Paint
 * moves inward on one rectangle: edge, outer bevel, border, inner bevel, then the caption in what
 * remains. AlignRect adds up the same widths without drawing, so a change to one must be made in
 * the other. Setters that alter the frame go through Changed, while those touching only the
 * caption just repaint.
 */
#include "platform/Panel.h"

#include <oleacc.h>
#include "platform/Color.h"

namespace platform {

namespace {
// Lines along the top and left in one colour, bottom and right in another, `width` deep.
void Frame3D(Canvas& c, RECT& r, int topLeft, int bottomRight, int width) {
    // Each pass draws one ring and shrinks r by a pixel, leaving the caller the inside; the loop
    // stops early once nothing is left.
    for (int i = 0; i < width && !IsEmptyRect(r); ++i) {
        c.Pen().Style = PenStyle::Solid;
        c.Pen().Width = 1;
        c.Pen().Color = topLeft;
        c.MoveTo(r.left, r.bottom - 1);
        c.LineTo(r.left, r.top);
        c.LineTo(r.right - 1, r.top);
        c.Pen().Color = bottomRight;
        c.LineTo(r.right - 1, r.bottom - 1);
        // LineTo leaves out its end point, so the line runs to left - 1 to colour the corner pixel
        // at left.
        c.LineTo(r.left - 1, r.bottom - 1);
        r = Inset(r, 1, 1);
    }
}
} // namespace

Panel::Panel(Component* owner) : WinControl(owner) {
    SetBounds(0, 0, 185, 41);
    SetParentColor(true);
    font_.OnChange = [this] { Invalidate(); };
}

// The frame's widths feed AlignRect, so the children must be laid out again as well as the panel
// repainted.
void Panel::Changed() {
    Invalidate();
    Realign();
}

void Panel::SetShowCaption(bool v) {
    if (v == showCaption_) return;
    showCaption_ = v;
    Invalidate();
}

void Panel::SetAlignment(TextAlignment v) {
    if (v == alignment_) return;
    alignment_ = v;
    Invalidate();
}

void Panel::SetVerticalAlignment(platform::VerticalAlignment v) {
    if (v == verticalAlignment_) return;
    verticalAlignment_ = v;
    Invalidate();
}

void Panel::SetBevelInner(BevelCut v) {
    if (v == bevelInner_) return;
    bevelInner_ = v;
    Changed();
}

void Panel::SetBevelOuter(BevelCut v) {
    if (v == bevelOuter_) return;
    bevelOuter_ = v;
    Changed();
}

void Panel::SetBevelWidth(int v) {
    // Clamped before the comparison, so passing 0 while the width is 1 counts as no change.
    if (v < 1) v = 1;
    if (v == bevelWidth_) return;
    bevelWidth_ = v;
    Changed();
}

void Panel::SetBevelKind(platform::BevelKind v) {
    if (v == bevelKind_) return;
    bevelKind_ = v;
    Changed();
}

void Panel::SetBorderWidth(int v) {
    if (v < 0) v = 0;
    if (v == borderWidth_) return;
    borderWidth_ = v;
    Changed();
}

// Must match what DrawEdge takes off the rectangle: one pixel for Flat, two for the etched and
// sunken system edges.
int Panel::EdgeWidth() const noexcept {
    switch (bevelKind_) {
    case platform::BevelKind::None: return 0;
    case platform::BevelKind::Flat: return 1;
    default: return 2;
    }
}

RECT Panel::AlignRect() const {
    // With a Tile edge, border 3 and only a raised outer bevel of 1, the inset is 2 + 3 + 1 = 6,
    // so a 185 by 41 client area leaves (6, 6, 179, 35).
    int inset = EdgeWidth() + borderWidth_;
    if (bevelOuter_ != BevelCut::None) inset += bevelWidth_;
    if (bevelInner_ != BevelCut::None) inset += bevelWidth_;
    RECT r = Inset(ClientRect(), inset, inset);
    // A panel too small for its frame gives a zero-sized rectangle, not one with negative width or
    // height.
    if (IsEmptyRect(r)) r = RECT{r.left, r.top, r.left, r.top};
    return r;
}

void Panel::Paint() {
    auto& c = Canvas();
    RECT r = ClientRect();
    c.Brush().Style = BrushStyle::Solid;
    c.Brush().Color = Color();
    c.FillRect(r);
    DrawEdge(r);
    DrawBevel(r, bevelOuter_);
    r = Inset(r, borderWidth_, borderWidth_);
    DrawBevel(r, bevelInner_);
    if (showCaption_ && !Caption().empty()) DrawCaption(r);
}

void Panel::DrawEdge(RECT& r) {
    auto& c = Canvas();
    switch (bevelKind_) {
    case platform::BevelKind::None: return;
    case platform::BevelKind::Flat: {
        c.Brush().Color = SystemColor(COLOR_BTNSHADOW);
        c.FrameRect(r);
        r = Inset(r, 1, 1);
        return;
    }
    case platform::BevelKind::Tile:
        ::DrawEdge(c.Handle(), &r, EDGE_ETCHED, BF_RECT | BF_ADJUST);
        return;
    case platform::BevelKind::Soft:
        ::DrawEdge(c.Handle(), &r, EDGE_SUNKEN, BF_RECT | BF_SOFT | BF_ADJUST);
        return;
    }
}

void Panel::DrawBevel(RECT& r, BevelCut cut) {
    const int light = SystemColor(COLOR_BTNHIGHLIGHT), shadow = SystemColor(COLOR_BTNSHADOW);
    switch (cut) {
    case BevelCut::None: return;
    case BevelCut::Raised: Frame3D(Canvas(), r, light, shadow, bevelWidth_); return;
    case BevelCut::Lowered: Frame3D(Canvas(), r, shadow, light, bevelWidth_); return;
    case BevelCut::Space: r = Inset(r, bevelWidth_, bevelWidth_); return;
    }
}

void Panel::DrawCaption(const RECT& r) {
    auto& c = Canvas();
    c.SetFont(font_);
    c.Brush().Style = BrushStyle::Clear;
    UINT flags = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    flags |= alignment_ == TextAlignment::Center ? DT_CENTER : alignment_ == TextAlignment::RightJustify ? DT_RIGHT : DT_LEFT;
    flags |= verticalAlignment_ == platform::VerticalAlignment::Center ? DT_VCENTER
             : verticalAlignment_ == platform::VerticalAlignment::Bottom ? DT_BOTTOM : DT_TOP;
    RECT text = r;
    c.TextRect(text, Caption(), flags);
}

void Panel::ChangeScale(int multiplier, int divider) {
    WinControl::ChangeScale(multiplier, divider);
    // The font follows the same ratio as the bounds: height -12 at 144 over 96 becomes -18.
    if (divider != 0 && multiplier != divider) font_.SetHeight(::MulDiv(font_.Height(), multiplier, divider));
}

void Panel::BoundsChanged(bool sizeChanged) {
    WinControl::BoundsChanged(sizeChanged);
    if (sizeChanged && fullRepaint_) Invalidate();
}

void Panel::TextChanged() {
    WinControl::TextChanged();
    Invalidate();
}

void Panel::DescribeAccessible(AccessibleDescription& d) const { d.Role = ROLE_SYSTEM_GROUPING; }

} // namespace platform
