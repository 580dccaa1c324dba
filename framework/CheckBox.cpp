/*
 * Runs a check box through two or three states and draws each from icon glyphs, with the mark
 * drawn as lines on top when animation is enabled. Toggle picks the next state, and SetState
 * stores it, announces it and decides whether the mark is animated. FAnimationStatus, from 0 to
 * 100, links the parts: SetState resets it, the timer advances it and DrawCheckMark turns it into
 * stroke lengths.
 */
#include "framework/CheckBox.h"

#include <oleacc.h>
#include "framework/Drawing.h"
#include "framework/IconGlyphs.h"
#include "framework/ThemeManager.h"
#include <cmath>

namespace orva {

namespace {
constexpr wchar_t kBoxOutline = 0xE003;
constexpr wchar_t kBoxChecked = 0xE005;
constexpr wchar_t kBoxFilled = 0xE73B;
constexpr wchar_t kBoxGrayed = 0xE73C;
constexpr float kMarkWidth = 1.8f;

int Round(double v) { return static_cast<int>(std::lround(v)); }
// The point at a fraction of the way: halfway from (10, 10) to (20, 16) is (15, 13).
POINT Along(POINT from, POINT to, double fraction) {
    return POINT{from.x + Round(fraction * (to.x - from.x)), from.y + Round(fraction * (to.y - from.y))};
}
} // namespace

// Construction values.

FXCheckBox::FXCheckBox(platform::Component* AOwner)
    : FXGlyphToggle(AOwner, 16, L"Fluent Checkbox"), FAnimateTimer(std::make_unique<platform::Timer>(1, false)) {
    FAnimateTimer->OnTimer = [this] { AnimationTick(); };
    UpdateColors();
}

FXCheckBox::~FXCheckBox() { MarkDestroying(); }

// Property setters.

void FXCheckBox::SetState(FXCheckBoxState Value) {
    if (Value == FState) return;
    // Only the step from unchecked to checked is animated, and not in the designer or while
    // properties are read. Elsewhere the status jumps to 100, so the mark appears complete.
    if (FAnimationEnabled && Value == FXCheckBoxState::Checked && FState == FXCheckBoxState::Unchecked &&
        !ThemeManager->Designing() && !IsReading()) {
        FAnimationStatus = 0;
        FAnimateTimer->SetEnabled(true);
    } else {
        FAnimationStatus = 100;
    }
    // Stored before the notifications, so a listener that reads the state back gets the new one.
    FState = Value;
    NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE);
    if (OnChange) OnChange(this);
    Invalidate();
}

void FXCheckBox::SetAllowGrayed(bool Value) {
    FAllowGrayed = Value;
    if (!Value && FState == FXCheckBoxState::Grayed) {
        // Assigned directly and not through SetState, so OnChange is not raised.
        FState = FXCheckBoxState::Unchecked;
        Invalidate();
    }
}

// Input: state and events only.

void FXCheckBox::Toggle() {
    // The cycle is unchecked, checked, grayed if allowed, and back to unchecked.
    switch (FState) {
    case FXCheckBoxState::Unchecked: SetState(FXCheckBoxState::Checked); break;
    case FXCheckBoxState::Checked:
        SetState(FAllowGrayed ? FXCheckBoxState::Grayed : FXCheckBoxState::Unchecked);
        break;
    case FXCheckBoxState::Grayed: SetState(FXCheckBoxState::Unchecked); break;
    }
}

void FXCheckBox::AnimationTick() {
    // Steps of 5 take 20 ticks from 0 to 100. The clamp below keeps the stroke fraction from
    // passing 1.
    FAnimationStatus += 5;
    if (FAnimationStatus >= 100) {
        FAnimationStatus = 100;
        FAnimateTimer->SetEnabled(false);
    }
    Invalidate();
}

void FXCheckBox::InteractionStateChanged(FXControlState AState) {
    FXWindowsControl::InteractionStateChanged(AState);
    Invalidate();
}

// Colours.

void FXCheckBox::UpdateColors() {
    ThemeManager->LoadColorSet(*FDrawColors);
    const TColor parentBackground = GetParentBackgroundColor(ThemeManager->SystemColor->BackGround());
    // A disabled box uses one grey for icon and text, even when custom colours are enabled.
    if (!Enabled()) {
        const TColor gray = ThemeManager->DisabledTextColor();
        LoadIconColors(gray);
        FDrawColors->SetForeGround(gray);
        // A disabled box lies on its parent too, not on a patch of the system background.
        FDrawColors->SetBackGround(parentBackground);
    } else {
        if (FCustomColors->Enabled()) {
            FDrawColors->SetAccent(FCustomColors->Accent());
            FDrawColors->SetForeGround(CurrentThemeColor(*FCustomColors, FXThemeColorKind::Foreground));
            // Custom colours bring their own background; in the other cases the box takes over its
            // parent's.
            FDrawColors->SetBackGround(CurrentThemeColor(*FCustomColors, FXThemeColorKind::Background));
        } else {
            FDrawColors->SetAccent(ThemeManager->AccentColor());
            FDrawColors->SetForeGround(ThemeManager->SystemColor->ForeGround());
            FDrawColors->SetBackGround(parentBackground);
        }
        LoadIconColors(FDrawColors->Accent());
    }
    SetColor(FDrawColors->BackGround());
}

// Painting.

void FXCheckBox::DrawGlyph(platform::Canvas& c) {
    switch (FState) {
    case FXCheckBoxState::Unchecked:
        // Only the empty box takes the text colour; the other states start in the colour the font
        // arrives with.
        c.Font().SetColor(FDrawColors->ForeGround());
        DrawIconGlyphs(c, IconRect, std::wstring(1, kBoxOutline));
        break;
    case FXCheckBoxState::Checked:
        // Without animation a single glyph shows the whole checked box, and no lines are drawn.
        if (!FAnimationEnabled) {
            DrawIconGlyphs(c, IconRect, std::wstring(1, kBoxChecked));
            break;
        }
        DrawIconGlyphs(c, IconRect, std::wstring(1, kBoxOutline));
        // The filled glyph is one size larger than the outline beneath it.
        c.Font().SetSize(c.Font().Size() + 1);
        DrawIconGlyphs(c, IconRect, std::wstring(1, kBoxFilled));
        DrawCheckMark(c);
        break;
    case FXCheckBoxState::Grayed:
        DrawIconGlyphs(c, IconRect, std::wstring{kBoxOutline, kBoxFilled});
        if (FAnimationEnabled) {
            DrawGrayedMark(c);
        } else {
            c.Font().SetColor(FDrawColors->BackGround());
            DrawIconGlyphs(c, IconRect, std::wstring(1, kBoxGrayed));
        }
        break;
    }
}

void FXCheckBox::DrawCheckMark(platform::Canvas& c) {
    RECT r = IconRect;
    const int w = r.right - r.left;
    // Reduces the icon area to a centred square: 16 wide and 30 high moves the top down by 7 and
    // leaves a height of 16.
    OffsetRect(&r, 0, (r.bottom - r.top) / 2 - w / 2);
    r.bottom = r.top + w;
    const int h = w;
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The corners are fractions of the square. With a side of 18 and the centre at (9, 9), they
    // are (6, 8), (8, 10) and (12, 7).
    const POINT p1{centre.x - w / 6, centre.y - h / 18};
    const POINT p2{centre.x - w / 12, centre.y + h / 10};
    const POINT p3{centre.x + w / 6, centre.y - h / 7};
    auto pen = NewGPPen(ToFXColor(FDrawColors->BackGround(), 255), kMarkWidth);
    // Each stroke takes half of the animation: at 25 half of the first is drawn, at 75 all of the
    // first and half of the second.
    const double first = std::min(FAnimationStatus, 50) / 50.0;
    if (FAnimationStatus > 0) GPDrawLine(c, p1, FAnimationStatus < 51 ? Along(p1, p2, first) : p2, pen.get());
    if (FAnimationStatus > 50) GPDrawLine(c, p2, Along(p2, p3, (FAnimationStatus - 50) / 50.0), pen.get());
}

void FXCheckBox::DrawGrayedMark(platform::Canvas& c) {
    const int w = IconRect.right - IconRect.left;
    const int y = (IconRect.top + IconRect.bottom) / 2;
    auto pen = NewGPPen(ToFXColor(FDrawColors->BackGround(), 255), kMarkWidth);
    // The extra 1 allows for the exclusive right edge. An icon from 0 to 16 gets a line from 5 to
    // 10, with 5 pixels free on both sides.
    GPDrawLine(c, POINT{IconRect.left + Round(0.3 * w), y}, POINT{IconRect.right - Round(0.3 * w) - 1, y}, pen.get());
}

// What a screen reader is told.

void FXCheckBox::DescribeAccessible(platform::AccessibleDescription& d) const {
    d.Role = ROLE_SYSTEM_CHECKBUTTON;
    if (FState == FXCheckBoxState::Checked) d.State |= STATE_SYSTEM_CHECKED;
    if (FState == FXCheckBoxState::Grayed) d.State |= STATE_SYSTEM_MIXED;
    d.DefaultAction = FState == FXCheckBoxState::Unchecked ? L"Check" : L"Uncheck";
}

bool FXCheckBox::DoAccessibleDefaultAction() {
    if (!Enabled() || !Showing()) return false;
    // The same path as a user's toggle, so OnChange is raised here too.
    Toggle();
    return true;
}

} // namespace orva
