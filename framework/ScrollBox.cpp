/*
 * Scrolls child controls with two owned scroll bars whose positions are the single source of the
 * scroll offset. Wheel turns, smooth steps and focus changes only set a bar's position; the bar's
 * OnChange leads to BarChanged, which moves the contents by the difference from the last position
 * applied. Layout runs the other way: AlignArea has each bar work out its range from the children,
 * places the bars and returns an area shifted by the positions. The bars are themselves children
 * of the box, so loops over the children have to skip them.
 */
#include "framework/ScrollBox.h"

#include <oleacc.h>
#include "framework/ThemeManager.h"
#include <algorithm>

namespace orva {

namespace {
int Sign(int v) { return (v > 0) - (v < 0); }
// The distance, in position units, that one timer step travels on an axis.
constexpr int kSmoothStep = 20;
} // namespace

// The bar's range: how far the children (and the extra space after them) reach beyond the
// visible extent, measured from the unscrolled origin.
void FXScrollBoxScrollBar::CalcAutoRange() {
    auto* box = dynamic_cast<FXScrollBox*>(Parent());
    if (!box) return;
    const bool vertical = Orientation() == FXOrientation::Vertical;
    // The bar's own thickness is taken off whether or not the other bar shows, so the range does
    // not depend on the other bar's visibility.
    const int visible = vertical ? box->ClientHeight() - Width() : box->ClientWidth() - Height();
    std::int64_t extent = 0, sum = 0;
    for (platform::Control* c : box->Controls()) {
        if (!c->Visible() || dynamic_cast<FXScrollBoxScrollBar*>(c)) continue;
        const auto anchors = c->Anchors();
        const bool unaligned = c->Align() == platform::Align::None;
        if (vertical) {
            // Scrolling has already moved the child, so Position() is added back to get its
            // unscrolled place. At position 50, a child with top 30 and height 100 and an extra
            // space of 100 gives an extent of 280; with 188 visible the range is 92.
            if (c->Align() == platform::Align::Top ||
                (unaligned && (anchors & platform::akTop) && !(anchors & platform::akBottom)))
                extent = std::max<std::int64_t>(extent, Position() + c->Top() + c->Height() + box->ScrollExtendY());
            else if (c->Align() == platform::Align::Bottom)
                sum += c->Height();
        } else {
            if (c->Align() == platform::Align::Left ||
                (unaligned && (anchors & platform::akLeft) && !(anchors & platform::akRight)))
                extent = std::max<std::int64_t>(extent, Position() + c->Left() + c->Width() + box->ScrollExtendX());
            else if (c->Align() == platform::Align::Right)
                sum += c->Width();
        }
    }
    std::int64_t range = extent + sum - visible;
    // An unscrolled box whose near-side children fit gets no range, even if the far-aligned ones
    // in sum would push it over.
    if (Position() == 0 && extent <= visible) range = 0;
    // A range below the current position is not applied: SetMax would pull the position back and
    // so scroll the contents in the middle of a layout.
    if (Position() <= range) SetMax(std::max<std::int64_t>(range, 0));
    const bool enabled = vertical ? box->ScrollbarEnableVertical() : box->ScrollbarEnableHorizontal();
    SetVisible(Max() >= 1 && enabled);
}

void FXScrollBoxScrollBar::PaintBuffer() {
    if (IsDesigning()) return FXWindowsControl::PaintBuffer();
    FXScrollbar::PaintBuffer();
}

// Construction values.
FXScrollBox::FXScrollBox(platform::Component* AOwner)
    : platform::ScrollBox(AOwner),
      FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FDrawColors(std::make_unique<FXCompleteColorSet>()),
      FAnim(std::make_unique<platform::Timer>(1, false)) {
    FAnim->OnTimer = [this] { SmoothScrollTick(); };
    SetBorderSingle(false);
    SetBounds(Left(), Top(), 200, 150);
    FVertScroll = new FXScrollBoxScrollBar(this);
    FVertScroll->SetOrientation(FXOrientation::Vertical);
    // BarChanged tells the bars apart by this tag: 0 is vertical, 1 horizontal.
    FVertScroll->SetTag(0);
    FVertScroll->SetMax(0);
    FHorzScroll = new FXScrollBoxScrollBar(this);
    FHorzScroll->SetOrientation(FXOrientation::Horizontal);
    FHorzScroll->SetTag(1);
    FHorzScroll->SetMax(0);
    // OnChange is connected after the initial SetMax calls, so setting up the ranges scrolls
    // nothing.
    for (auto* bar : {FVertScroll, FHorzScroll}) {
        bar->OnChange = [this](platform::Control* sender) { BarChanged(sender); };
        bar->SetParent(this);
    }
    FAnimation = true;
    UpdateTheme(false);
    PlaceBars();
}

FXScrollBox::~FXScrollBox() {
    MarkDestroying();
    // A further tick would reach for the bars, so the timer stops before the members go.
    FAnim->SetEnabled(false);
}

// Property setters.
void FXScrollBox::SetBackgroundColor(FXBackgroundColor Value) {
    FBackground = Value;
    UpdateColors();
    Invalidate();
    // The bars take their background from the parent, so they follow once the box has its new
    // colour.
    FVertScroll->UpdateTheme(true);
    FHorzScroll->UpdateTheme(true);
}

void FXScrollBox::SetScrollExtendX(int Value) {
    FExtendX = Value;
    Realign();
}

void FXScrollBox::SetScrollExtendY(int Value) {
    FExtendY = Value;
    Realign();
}

void FXScrollBox::SetScrollbarEnableVertical(bool Value) {
    FEnableVertical = Value;
    Realign();
}

void FXScrollBox::SetScrollbarEnableHorizontal(bool Value) {
    FEnableHorizontal = Value;
    Realign();
}

void FXScrollBox::DestroyAll() {
    // Counting down keeps the remaining indices valid while children are removed.
    for (auto i = static_cast<int>(Controls().size()) - 1; i >= 0; --i) {
        platform::Control* c = Controls(i);
        if (c == FVertScroll || c == FHorzScroll) continue;
        RemoveControl(c);
        delete c;
    }
    Realign();
}

// Layout: the bars along the right and bottom edges, above every other child.
void FXScrollBox::PlaceBars() {
    // Moving, hiding or raising a bar can trigger a layout that leads back here; FPlacing stops
    // that loop. The bars are null until the constructor has made them.
    if (!FVertScroll || !FHorzScroll || FPlacing) return;
    FPlacing = true;
    const int w = ClientWidth(), h = ClientHeight();
    if (IsDesigning()) {
        // At design time the bars sit just beyond the client area and cover none of it.
        FVertScroll->SetBounds(w, 0, FVertScroll->Width(), h);
        FHorzScroll->SetBounds(0, h, w, FHorzScroll->Height());
    } else {
        // This only hides a bar that has been switched off; showing one is left to CalcAutoRange,
        // which knows the range.
        if (FVertScroll->Visible() && !FEnableVertical) FVertScroll->SetVisible(false);
        if (FHorzScroll->Visible() && !FEnableHorizontal) FHorzScroll->SetVisible(false);
        const int vw = FVertScroll->Width(), hh = FHorzScroll->Height();
        FVertScroll->SetBounds(w - vw, 0, vw, h);
        // The horizontal bar ends where a visible vertical one begins: in a client area 200 wide
        // with bars 12 thick it spans 0 to 188.
        FHorzScroll->SetBounds(0, h - hh, w - (FVertScroll->Visible() ? vw : 0), hh);
        const auto& list = Controls();
        const size_t n = list.size();
        // The order is touched only when the last two children are not the vertical and then the
        // horizontal bar, so a settled layout causes no reordering.
        if (n >= 2 && !(list[n - 1] == FHorzScroll && list[n - 2] == FVertScroll)) {
            FVertScroll->BringToFront();
            FHorzScroll->BringToFront();
        }
    }
    FPlacing = false;
}

RECT FXScrollBox::AlignArea() {
    if (IsDesigning() || !FVertScroll || !FHorzScroll) return platform::ScrollBox::AlignArea();
    // The ranges come first because they decide which bars are visible, and both the placing and
    // the size below depend on that.
    FVertScroll->CalcAutoRange();
    FHorzScroll->CalcAutoRange();
    PlaceBars();
    const int width = std::max<int>(static_cast<int>(FHorzScroll->Max()), ClientWidth()) -
                      (FVertScroll->Visible() ? FVertScroll->Width() : 0);
    const int height = std::max<int>(static_cast<int>(FVertScroll->Max()), ClientHeight()) -
                       (FHorzScroll->Visible() ? FHorzScroll->Height() : 0);
    // The origin is the negated position, so a layout keeps the scroll offset: at a vertical
    // position of 50 the area starts at y = -50.
    const int x = -static_cast<int>(FHorzScroll->Position()), y = -static_cast<int>(FVertScroll->Position());
    return RECT{x, y, x + width, y + height};
}

RECT FXScrollBox::ContentRect() const {
    RECT r = ClientRect();
    if (FVertScroll && FVertScroll->Visible()) r.right -= FVertScroll->Width();
    if (FHorzScroll && FHorzScroll->Visible()) r.bottom -= FHorzScroll->Height();
    return r;
}

// The bars take the focus when clicked; that is no reason to scroll.
void FXScrollBox::DescendantFocused(platform::WinControl* Control) {
    if (Control == FVertScroll || Control == FHorzScroll) return;
    platform::ScrollBox::DescendantFocused(Control);
}

void FXScrollBox::Loaded() {
    platform::ScrollBox::Loaded();
    if (IsDesigning()) return;
    // Children loaded after the bars would cover them. Vertical before horizontal gives the order
    // PlaceBars checks for.
    FVertScroll->BringToFront();
    FHorzScroll->BringToFront();
}

// Scrolling: a bar's position moves the contents the other way.
void FXScrollBox::BarChanged(platform::Control* Sender) {
    if (IsDesigning() || IsDestroying()) return;
    const RECT clip = ContentRect();
    if (Sender->Tag() == 0) {
        const int position = static_cast<int>(FVertScroll->Position());
        // FPosY holds the position the contents were last moved to. Going from 40 to 65 gives dy =
        // -25, so the contents move up by 25.
        const int dy = FPosY - position;
        FPosY = position;
        ScrollContents(0, dy, &clip);
    } else {
        const int position = static_cast<int>(FHorzScroll->Position());
        const int dx = FPosX - position;
        FPosX = position;
        ScrollContents(dx, 0, &clip);
    }
    // The bars are children too, so they are set back on their edges after the contents have
    // moved.
    PlaceBars();
}

// The wheel: no modifier scrolls vertically, Shift horizontally; a hidden bar hands over to the
// other one. Animated, the distance is travelled in steps of the smooth-scroll timer.
bool FXScrollBox::MouseWheel(platform::ShiftState Shift, int Delta, bool Horizontal, POINT) {
    if (!AutoScroll() || IsDesigning() || Delta == 0) return false;
    const platform::ShiftState keys = Shift & (platform::ssShift | platform::ssCtrl | platform::ssAlt);
    FXScrollBoxScrollBar* bar = nullptr;
    if (Horizontal || keys == platform::ssShift) bar = FHorzScroll;
    else if (keys == 0) bar = FVertScroll;
    // Ctrl, Alt or a mix of modifiers chooses no bar, and the wheel message is reported as not
    // handled.
    if (!bar) return false;
    FXScrollBoxScrollBar* other = bar == FVertScroll ? FHorzScroll : FVertScroll;
    // Only the sign of Delta counts for the distance below: at the default speed of 25, a vertical
    // Delta of 120 gives -25, however large the turn was.
    if (!bar->Visible() && other->Visible()) bar = other;
    // A horizontal wheel turned right (positive) moves right; a vertical one turned away moves up.
    const int distance = (Horizontal ? Sign(Delta) : -Sign(Delta)) * FScrollSpeed;
    if (!FAnimation) {
        bar->SetPosition(bar->Position() + distance);
        return true;
    }
    (bar == FVertScroll ? FAnimY : FAnimX) += distance;
    // The distance was added to what is still to travel, so quick turns build up and a turn the
    // other way cancels them.
    FAnim->SetEnabled(true);
    return true;
}

bool FXScrollBox::SmoothScrolling() const { return FAnim->Enabled(); }

void FXScrollBox::SmoothScrollTick() {
    // Each step takes from the remainder what it adds to the position. With 25 to go, the step
    // moves 20 and the final part below moves 5. With 10 to go, it moves 20, leaves -10, and the
    // final part goes back 10.
    const int sx = Sign(FAnimX), sy = Sign(FAnimY);
    FAnimX -= kSmoothStep * sx;
    FAnimY -= kSmoothStep * sy;
    if (sy != 0) FVertScroll->SetPosition(FVertScroll->Position() + kSmoothStep * sy);
    if (sx != 0) FHorzScroll->SetPosition(FHorzScroll->Position() + kSmoothStep * sx);
    UpdateNow();
    auto atEnd = [](const FXScrollbar* bar) { return bar->Position() == 0 || bar->Position() == bar->Max(); };
    // At either end SetPosition has clamped the move, so the rest is dropped; otherwise the timer
    // would keep pushing against the end.
    if (atEnd(FVertScroll)) FAnimY = 0;
    if (atEnd(FHorzScroll)) FAnimX = 0;
    // One timer serves both axes, so it stops only when neither has more than one step left.
    if (std::abs(FAnimX) <= kSmoothStep && std::abs(FAnimY) <= kSmoothStep) {
        FAnim->SetEnabled(false);
        if (FAnimY != 0) FVertScroll->SetPosition(FVertScroll->Position() + FAnimY);
        if (FAnimX != 0) FHorzScroll->SetPosition(FHorzScroll->Position() + FAnimX);
        FAnimX = FAnimY = 0;
    }
}

// A focused child is brought fully into view (its top-left first when it is larger than the view).
void FXScrollBox::ScrollInView(const RECT& Bounds) {
    const RECT view = ContentRect();
    // Returns how far to scroll on one axis. In a view from 0 to 188, a child at 150 to 210 needs
    // min(22, 150) = 22. One at 50 to 300 is too large and gets min(112, 50) = 50, which puts its
    // start at the view's start. One that starts at -30 gets -30.
    auto shift = [](int low, int high, int viewLow, int viewHigh) {
        if (high > viewHigh) return std::min(high - viewHigh, low - viewLow);
        if (low < viewLow) return low - viewLow;
        return 0;
    };
    const int dy = shift(Bounds.top, Bounds.bottom, view.top, view.bottom);
    const int dx = shift(Bounds.left, Bounds.right, view.left, view.right);
    // A hidden bar is not moved, so a box without a range stays where it is.
    if (dy != 0 && FVertScroll->Visible()) FVertScroll->SetPosition(FVertScroll->Position() + dy);
    if (dx != 0 && FHorzScroll->Visible()) FHorzScroll->SetPosition(FHorzScroll->Position() + dx);
}

// Colours.
void FXScrollBox::UpdateColors() {
    if (FCustomColors->Enabled()) {
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager->DarkTheme());
    } else {
        FDrawColors->Assign(*ThemeManager->SystemColor);
    }
    SetColor(Background());
}

TColor FXScrollBox::Background() {
    return FBackground == FXBackgroundColor::Content ? FDrawColors->BackGroundInterior() : FDrawColors->BackGround();
}

void FXScrollBox::UpdateTheme(bool UpdateChildren) {
    // The box's own colours come first, since the bars and children may read them as their
    // parent's background.
    UpdateColors();
    PlaceBars();
    FVertScroll->UpdateTheme(true);
    FHorzScroll->UpdateTheme(true);
    if (UpdateChildren) {
        // A copy is walked because a child's theme update may change the list. The bars were
        // updated above, whatever UpdateChildren says.
        for (platform::Control* c : std::vector<platform::Control*>(Controls())) {
            if (c == FVertScroll || c == FHorzScroll) continue;
            if (auto* themed = dynamic_cast<FXControl*>(c)) themed->UpdateTheme(UpdateChildren);
        }
    }
    Invalidate();
}

// What a screen reader is told.

void FXScrollBox::DescribeAccessible(platform::AccessibleDescription& d) const {
    d.Role = ROLE_SYSTEM_PANE;
}

} // namespace orva
