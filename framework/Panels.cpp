/*
 * Resolves a panel's colours from its custom set or the theme, fills the panel with one of them
 * and draws an accent bar on top. UpdateColors writes both the resolved set and the control's own
 * colour and font colour, so it has to run after a change to either source. While a form is being
 * read the setters leave that work out, and Loaded does it once at the end.
 */
#include "framework/Panels.h"
#include "framework/Drawing.h"
#include "framework/ThemeManager.h"

namespace orva {

FXPanel::FXPanel(platform::Component* AOwner)
    : FXPanelBase(AOwner),
      FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(*ThemeManager->SystemColorSet, ThemeManager->DarkTheme())) {
    SetShowCaption(false);
    SetFullRepaint(false);
    SetParentBackground(false);
    Font().SetName(ThemeManager->FormFont());
    SetBevelKind(platform::BevelKind::None);
    SetBevelOuter(platform::BevelCut::None);
    UpdateColors();
}

FXPanel::~FXPanel() { MarkDestroying(); }

void FXPanel::SetBackgroundColor(FXBackgroundColor Value) {
    if (Value == FBackground) return;
    FBackground = Value;
    if (!IsReading()) UpdateColors();
    Invalidate();
}

void FXPanel::SetAccentLine(bool Value) {
    if (Value == FAccentLine) return;
    FAccentLine = Value;
    if (!IsReading()) Invalidate();
}

void FXPanel::SetAccentLineWidth(int Value) {
    if (Value == FLineWidth) return;
    FLineWidth = Value;
    if (!IsReading()) Invalidate();
}

void FXPanel::UpdateTheme(bool UpdateChildren) {
    UpdateColors();
    Invalidate();
    if (!UpdateChildren) return;
    // Walks a copy of the list, so a child whose update adds or removes controls does not upset
    // the iteration.
    for (auto* c : std::vector<platform::Control*>(Controls()))
        if (auto* themed = dynamic_cast<FXControl*>(c)) themed->UpdateTheme(UpdateChildren);
}

TColor FXPanel::Background() {
    return FBackground == FXBackgroundColor::Content ? FDrawColors->BackGroundInterior() : FDrawColors->BackGround();
}

void FXPanel::UpdateColors() {
    if (FCustomColors->Enabled()) FDrawColors->LoadFrom(*FCustomColors, ThemeManager->DarkTheme());
    else FDrawColors->Assign(*ThemeManager->SystemColor);
    Font().SetColor(FDrawColors->ForeGround());
    // The panel paints the colour it reports, so that its children blend to what is painted;
    // this ends ParentColor.
    SetColor(Background());
}

void FXPanel::Loaded() {
    FXPanelBase::Loaded();
    // A surface or custom colours stored in the form show once reading ends.
    UpdateColors();
}

void FXPanel::DrawAccentLine() {
    if (!FAccentLine || !Canvas().HandleAllocated()) return;
    auto brush = NewGPSolidBrush(ToFXColor(ColorToRGB(FDrawColors->Accent()), 255));
    // The bar is inset by 10 pixels: a width of 8 in a panel 100 high covers 10 to 18 across and
    // 10 to 90 down.
    RECT bar{10, 10, FLineWidth + 10, Height() - 10};
    GPDrawRoundedRect(Canvas(), MakeRoundedRect(bar, 8), brush.get(), nullptr);
}

void FXPanel::Paint() {
    // The inherited painting goes first, or it would cover the bar.
    FXPanelBase::Paint();
    DrawAccentLine();
}

void FXPanel::Resize() {
    FXPanelBase::Resize();
    // Without full repaints only the uncovered strip would be painted: the bar follows the height.
    if (FAccentLine && !FullRepaint()) Invalidate();
}

void FXPanel::ChangeScale(int M, int D) {
    FXPanelBase::ChangeScale(M, D);
    // MulDiv rounds to the nearest integer: a width of 8 scaled by 144 / 96 becomes 12. A zero
    // divisor leaves the width alone.
    if (D != 0 && M != D) FLineWidth = ::MulDiv(FLineWidth, M, D);
}

} // namespace orva
