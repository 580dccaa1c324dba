/*
 * Turns a position between a minimum and a maximum into a slider on a rounded track, and pointer
 * or key input back into a position. Position changes go through SetPosition, which clamps, raises
 * OnChange and has UpdateRects place the slider again; painting then only reads the stored
 * rectangles. One timer repeats the arrow steps while an arrow is held, the other fades the track
 * colour when the bar becomes minimised or leaves that state. UpdateRects and UpdateColors both
 * end in ApplyMinimised, since the minimised look depends on slider size and colours alike.
 */
#include "framework/Scrollbar.h"

#include <oleacc.h>
#include "framework/Drawing.h"
#include "framework/ThemeManager.h"
#include "platform/GdiPlus.h"
#include <algorithm>
#include <cmath>

namespace orva {

namespace {
bool IsVertical(FXOrientation o) { return o == FXOrientation::Vertical; }
} // namespace

// Construction values.
FXScrollbar::FXScrollbar(platform::Component* AOwner)
    : FXWindowsControl(AOwner),
      FRepeater(std::make_unique<platform::Timer>(500, false)),
      FAnim(std::make_unique<platform::Timer>(10, false)),
      FDrawColors(std::make_unique<FXCompleteColorSet>()),
      FCustomColors(std::make_unique<FXCompleteColorSets>(this)) {
    FRepeater->OnTimer = [this] { RepeatTick(); };
    FAnim->OnTimer = [this] { FadeTick(); };
    SetTabStop(true);
    FAutoFocusLine = true;
    SetBounds(Left(), Top(), 12, 225);
    UpdateColors();
    UpdateRects();
}

FXScrollbar::~FXScrollbar() { MarkDestroying(); }

// Property setters.
void FXScrollbar::SetOrientation(FXOrientation Value) {
    if (Value == FOrientation) return;
    FOrientation = Value;
    // Turning the bar swaps its sides, so 12 by 225 becomes 225 by 12. While reading, the bounds
    // are left as they are loaded.
    if (!IsReading()) SetBounds(Left(), Top(), Height(), Width());
    UpdateRects();
    Invalidate();
}

void FXScrollbar::SetPosition(std::int64_t Value) {
    // While reading, the limits may not be set yet, so the value is stored unclamped and no event
    // is raised.
    if (IsReading()) {
        FPosition = Value;
        return;
    }
    // The upper limit is never passed below FMin, because std::clamp is undefined for reversed
    // bounds.
    FPosition = std::clamp(Value, FMin, std::max(FMin, FMax));
    NotifyAccessibleEvent(EVENT_OBJECT_VALUECHANGE);
    // Raised even when the clamped value equals the old one. A handler that sets the position
    // again comes back in here, and the rectangles below then use the latest value.
    if (OnChange) OnChange(this);
    UpdateRects();
    Invalidate();
}

void FXScrollbar::SetMin(std::int64_t Value) {
    FMin = Value;
    if (!IsReading()) {
        // A minimum above the maximum lifts the maximum with it, which keeps FMin <= FMax.
        if (FMax < FMin) FMax = FMin;
        if (FPosition < FMin) SetPosition(FMin);
    }
    UpdateRects();
    Invalidate();
}

void FXScrollbar::SetMax(std::int64_t Value) {
    FMax = Value;
    if (!IsReading()) {
        if (FMax < FMin) FMax = FMin;
        // Lowering the maximum from 100 to 50 at position 80 moves the position to 50 and raises
        // OnChange, so a range change can scroll the owner's contents.
        if (FPosition > FMax) SetPosition(FMax);
    }
    UpdateRects();
    Invalidate();
}

void FXScrollbar::SetPageSize(int Value) {
    if (Value <= 0) return;
    FPageSize = Value;
    UpdateRects();
    Invalidate();
}

// A fixed slider must fit the bar: values below its length are accepted.
void FXScrollbar::SetCustomScrollbarSize(int Value) {
    const int length = IsVertical(FOrientation) ? Height() : Width();
    if (Value >= length) return;
    // A value below 1 turns the fixed size off, and UpdateRects goes back to the page size.
    FCustomScrollbarSize = Value;
    UpdateRects();
    Invalidate();
}

void FXScrollbar::SetEnableButtons(bool Value) {
    FEnableButtons = Value;
    UpdateRects();
    Invalidate();
}

void FXScrollbar::SetAutoMinimise(bool Value) {
    FAutoMinimise = Value;
    UpdateRects();
    Invalidate();
}

void FXScrollbar::SetMinimised(bool Value) {
    if (Value != FMinimised) ApplyMinimised(Value, true);
    Invalidate();
}

void FXScrollbar::SetPreferLeftSide(bool Value) {
    FPreferLeftSide = Value;
    Invalidate();
}

double FXScrollbar::GetPercentageCustom(std::int64_t Value) const {
    // A fraction of the range: in 0 to 200, the value 50 gives 0.25. A value below FMin counts as
    // 0 and widens the range by the shortfall, and an empty range gives 0 instead of a division by
    // zero.
    double v = static_cast<double>(Value - FMin), range = static_cast<double>(FMax - FMin);
    if (v < 0) {
        range -= v;
        v = 0;
    }
    return range == 0 ? 0 : v / range;
}

// Layout.
void FXScrollbar::UpdateRects() {
    const bool vertical = IsVertical(FOrientation);
    DrawRect = ClientRect();
    SliderRect = DrawRect;
    const RECT& d = DrawRect;
    // The bar's thickness, which is also the side of the square arrow buttons.
    const int t = vertical ? platform::Width(d) : platform::Height(d);
    Button1 = vertical ? RECT{d.left, d.top, d.left + t, d.top + t} : RECT{d.left, d.top, d.left + t, d.top + t};
    Button2 = vertical ? RECT{d.left, d.bottom - t, d.left + t, d.bottom} : RECT{d.right - t, d.top, d.right, d.top + t};
    const int b = FEnableButtons ? 2 * t : 0;
    const int s = FSliderSpacing;
    SliderRect = platform::Inset(SliderRect, s, s);
    const int length = vertical ? platform::Height(SliderRect) : platform::Width(SliderRect);
    // The room for the slider: SliderRect is already inset by s, and s comes off once more at each
    // end. For a bar of 12 by 225 with s = 3 and buttons, that is 219 - 6 - 24 = 189.
    const int free = length - 2 * s - b;
    int slider = 0;
    // A fixed size wins; a page size below 2 means none was given and yields 40. Otherwise the
    // slider takes the page's share of the room, at least 20 so it can be grabbed: page 50 in a
    // range of 0 to 200 gives 47 of 189.
    if (FCustomScrollbarSize >= 1) slider = FCustomScrollbarSize;
    else if (FPageSize < 2) slider = 40;
    else slider = std::max(20, static_cast<int>(GetPercentageCustom(FPageSize) * free));
    FScrollBarHeight = slider;
    // The slider travels over the room it does not fill itself. With 189 free, a slider of 40 and
    // the fraction 0.5, the offset is 12 + 74 = 86.
    const int offset = b / 2 + static_cast<int>(GetPercentage() * (free - slider));
    if (vertical) {
        SliderRect.top += offset;
        SliderRect.bottom = SliderRect.top + slider;
    } else {
        SliderRect.left += offset;
        SliderRect.right = SliderRect.left + slider;
    }
    FRoundness = t / 2;
    // Set directly, without a fade: this covers a bar that has had no interaction yet.
    if (!IsDesigning() && FAutoMinimise && FInteraction == FXControlState::None && !FMinimised) FMinimised = true;
    // Has to follow the slider's placing, because FSliderSize is half of the slider's breadth.
    ApplyMinimised(FMinimised, false);
}

// The minimised state: a thin line in the background colour; the fade mixes the track colour.
void FXScrollbar::ApplyMinimised(bool Value, bool Animate) {
    if (Animate && FAnimation && !IsDesigning()) {
        // The fade starts from the beginning even if another one was under way.
        FAnimPos = 0;
        FAnim->SetEnabled(true);
    }
    FMinimised = Value;
    const bool vertical = IsVertical(FOrientation);
    FSliderSize = (vertical ? platform::Width(SliderRect) : platform::Height(SliderRect)) / 2;
    // While a fade runs, the colour belongs to FadeTick; setting it here would jump to the end
    // colour.
    if (!FAnim->Enabled()) FBackgroundColor = Value ? FDrawColors->BackGround() : FDrawColors->BackGroundInterior();
}

void FXScrollbar::FadeTick() {
    // Steps of 15 reach 255 after 17 ticks. FMinimised already holds the target state, so it
    // decides which of the two colours the mix leads to.
    FAnimPos = std::min(255, FAnimPos + 15);
    const TColor back = FDrawColors->BackGround(), interior = FDrawColors->BackGroundInterior();
    FBackgroundColor = FMinimised ? MixColors(interior, back, FAnimPos) : MixColors(back, interior, FAnimPos);
    if (FAnimPos >= 255) FAnim->SetEnabled(false);
    Invalidate();
}

// Input.
void FXScrollbar::InteractionStateChanged(FXControlState AState) {
    FXWindowsControl::InteractionStateChanged(AState);
    if (!IsDesigning() && FAutoMinimise) {
        const bool minimise = AState == FXControlState::None;
        // This must come before UpdateRects, which would otherwise minimise an idle bar itself and
        // skip the fade.
        if (minimise != FMinimised) ApplyMinimised(minimise, true);
    }
    UpdateRects();
    Invalidate();
}

void FXScrollbar::BoundsChanged(bool SizeChanged) {
    // The rectangles are relative to the client area, so a plain move leaves them valid.
    if (SizeChanged) UpdateRects();
    FXWindowsControl::BoundsChanged(SizeChanged);
}

void FXScrollbar::ScaleChanged(float Scaling) {
    FXWindowsControl::ScaleChanged(Scaling);
    SetCustomScrollbarSize(static_cast<int>(std::lround(FCustomScrollbarSize * Scaling)));
}

void FXScrollbar::KeyPress(wchar_t& Key) {
    FXWindowsControl::KeyPress(Key);
    if (Key == L'+') Step(FSmallChange);
    else if (Key == L'-') Step(-FSmallChange);
}

void FXScrollbar::Step(std::int64_t Delta) { SetPosition(FPosition + Delta); }

void FXScrollbar::UpdateContains(int X, int Y) {
    // The flags are frozen during a drag, so dragging across an arrow does not light it up. While
    // an arrow is held they keep following the pointer.
    if (!FEnableButtons || FPressInitiated) return;
    Contains1 = platform::Contains(Button1, POINT{X, Y});
    Contains2 = platform::Contains(Button2, POINT{X, Y});
}

void FXScrollbar::MouseMove(platform::ShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseMove(Shift, X, Y);
    UpdateContains(X, Y);
    // Moves count only during a drag, and an empty range has nowhere to go.
    if (!FPressInitiated || FMax == FMin) return;
    const bool vertical = IsVertical(FOrientation);
    const double start = vertical ? DrawRect.top : DrawRect.left;
    const double length = vertical ? platform::Height(DrawRect) : platform::Width(DrawRect);
    const double pointer = vertical ? Y : X;
    if (length - FScrollBarHeight <= 0) return;
    // The pointer stands for the slider's centre: over a length of 240 with a slider of 40, a
    // pointer at 120 gives (120 - 20) / 200 = 0.5. Pointers beyond the ends give fractions outside
    // 0 to 1, which SetPosition clamps.
    const double fraction = (pointer - start - FScrollBarHeight / 2.0) / (length - FScrollBarHeight);
    SetPosition(FMin + static_cast<std::int64_t>(std::llround(fraction * static_cast<double>(FMax - FMin))));
}

void FXScrollbar::MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
    UpdateContains(X, Y);
    if (Button != platform::MouseButton::Left || !FEnableButtons) return;
    if (!Contains1 && !Contains2) {
        // A press outside the arrows only begins the drag; the position changes with the next
        // mouse move.
        FPressInitiated = true;
        return;
    }
    // The first step comes at once. The interval is set back to 500 because the last repeat left
    // it at 50.
    Step(Contains1 ? -FSmallChange : FSmallChange);
    FRepeater->SetInterval(500);
    FRepeater->SetEnabled(true);
}

void FXScrollbar::RepeatTick() {
    // After the longer first wait the steps follow faster. If the pointer has left the arrow,
    // neither flag is set and the repeat pauses until it returns.
    FRepeater->SetInterval(50);
    if (Contains1) Step(-FSmallChange);
    else if (Contains2) Step(FSmallChange);
}

void FXScrollbar::MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseUp(Button, Shift, X, Y);
    if (Button != platform::MouseButton::Left) return;
    // Letting go of the left button ends both a drag and an arrow repeat, whichever was under way.
    FPressInitiated = false;
    if (FEnableButtons) Invalidate();
    FRepeater->SetEnabled(false);
}

// Colours.
void FXScrollbar::UpdateTheme(bool) {
    UpdateColors();
    UpdateRects();
    Invalidate();
}

void FXScrollbar::UpdateColors() {
    const auto& system = *ThemeManager->SystemColor;
    const bool dark = ThemeManager->DarkTheme();
    FDrawColors->Assign(system);
    if (FCustomColors->Enabled()) {
        FDrawColors->SetAccent(FCustomColors->Accent());
        FDrawColors->SetBackGround(CurrentThemeColor(*FCustomColors, FXThemeColorKind::Background));
        FDrawColors->SetBackGroundInterior(CurrentThemeColor(*FCustomColors, FXThemeColorKind::BackgroundInterior));
    } else {
        // Without custom colours the bar blends into its parent, which is what leaves just a thin
        // line visible when minimised.
        FDrawColors->SetBackGround(GetParentBackgroundColor(system.BackGround()));
    }
    // Derived from the interior colour, so it must follow the custom override: a channel of 200
    // becomes 125 in the light theme, and one of 30 becomes 105 in the dark one.
    FDrawColors->SetForeGround(AdjustColorChannels(FDrawColors->BackGroundInterior(), dark ? 75 : -75));
    if (!Enabled()) {
        FDrawColors->SetAccent(AdjustColorChannels(FDrawColors->Accent(), 20));
        FDrawColors->SetBackGround(AdjustColorChannels(FDrawColors->BackGround(), 20));
    }
    if (Color() != FDrawColors->BackGround()) {
        const bool keep = FBufferedComponent;
        FBufferedComponent = false; // the new colour is painted with the next render, not now
        SetColor(FDrawColors->BackGround());
        FBufferedComponent = keep;
    }
    // Refreshes the track colour without a fade; one that is already running picks up the new
    // colours at its next tick.
    ApplyMinimised(FMinimised, false);
}

// Painting.
void FXScrollbar::PaintBuffer() {
    auto& canvas = Buffer();
    FillBufferBackground();
    auto track = NewGPSolidBrush(ToFXColor(FBackgroundColor, 255));
    GPDrawRoundedRect(canvas, MakeRoundedRect(DrawRect, 2 * FRoundness), track.get(), nullptr);

    // A copy is narrowed, so SliderRect keeps its full breadth for the layout. With a breadth of 6
    // and FSliderSize 3, the thin line is the left or top half when that side is preferred, else
    // the right or bottom one.
    RECT slider = SliderRect;
    if (FMinimised) {
        if (IsVertical(FOrientation)) {
            if (FPreferLeftSide) slider.right = slider.left + FSliderSize;
            else slider.left = slider.right - FSliderSize;
        } else {
            if (FPreferLeftSide) slider.bottom = slider.top + FSliderSize;
            else slider.top = slider.bottom - FSliderSize;
        }
    }
    auto fore = NewGPSolidBrush(ToFXColor(FDrawColors->ForeGround(), 255));
    GPDrawRoundedRect(canvas, MakeRoundedRect(slider, FRoundness), fore.get(), nullptr);
    if (FEnableButtons && !FMinimised) DrawArrows(canvas);
    FXWindowsControl::PaintBuffer();
}

void FXScrollbar::DrawArrows(platform::Canvas& Canvas) {
    using Gdiplus::PointF;
    const int s = FSliderSpacing;
    const bool pressed = FInteraction == FXControlState::Press;
    // A pressed arrow is inset by the whole spacing instead of half, so it shrinks under the
    // pointer: with s = 3 the inset is 3 instead of 2.
    auto inset = [&](bool over) { return pressed && over ? s : static_cast<int>(std::lround(s / 2.0)); };
    auto f = [](LONG v) { return static_cast<float>(v); };
    RECT a = Button1, b = Button2;
    PointF first[3], second[3];
    if (IsVertical(FOrientation)) {
        // The outer edge is moved in first, which keeps the arrow's tip away from the bar's
        // rounded end.
        a.top += s;
        b.bottom -= s;
        a = platform::Inset(a, inset(Contains1), inset(Contains1));
        b = platform::Inset(b, inset(Contains2), inset(Contains2));
        // Each triangle lists its tip first and then the two corners of its base; the tips point
        // away from the slider.
        first[0] = PointF((f(a.left) + f(a.right)) / 2, f(a.top));
        first[1] = PointF(f(a.right), f(a.bottom));
        first[2] = PointF(f(a.left), f(a.bottom));
        second[0] = PointF((f(b.left) + f(b.right)) / 2, f(b.bottom));
        second[1] = PointF(f(b.left), f(b.top));
        second[2] = PointF(f(b.right), f(b.top));
    } else {
        a.left += s;
        b.right -= s;
        a = platform::Inset(a, inset(Contains1), inset(Contains1));
        b = platform::Inset(b, inset(Contains2), inset(Contains2));
        first[0] = PointF(f(a.left), (f(a.top) + f(a.bottom)) / 2);
        first[1] = PointF(f(a.right), f(a.top));
        first[2] = PointF(f(a.right), f(a.bottom));
        second[0] = PointF(f(b.right), (f(b.top) + f(b.bottom)) / 2);
        second[1] = PointF(f(b.left), f(b.top));
        second[2] = PointF(f(b.left), f(b.bottom));
    }
    // GDI+ draws on the canvas handle, so there is nothing to do without one.
    if (!Canvas.HandleAllocated()) return;
    platform::EnsureGdiPlus();
    Gdiplus::Graphics g(Canvas.Handle());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    auto brush = NewGPSolidBrush(ToFXColor(FDrawColors->ForeGround(), 255));
    g.FillPolygon(brush.get(), first, 3);
    g.FillPolygon(brush.get(), second, 3);
    // The drawing went past the canvas straight to its handle, so the canvas is told about it.
    Canvas.Changed();
}

// What a screen reader is told.

void FXScrollbar::DescribeAccessible(platform::AccessibleDescription& d) const {
    d.Role = ROLE_SYSTEM_SCROLLBAR;
    // The plain position is reported, not a percentage of the range.
    d.Value = std::to_wstring(FPosition);
}

} // namespace orva
