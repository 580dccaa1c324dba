/*
 * Paints an icon into a square that follows the control's size, scale and alignment. UpdateRects
 * derives the square and UpdateColors the colours; the setters, Resize and UpdateTheme run
 * whichever of them they need, and PaintBuffer reads the results without recomputing them.
 */
#include "framework/IconView.h"

#include <oleacc.h>
#include "framework/ThemeManager.h"
#include <cmath>

namespace orva {

namespace {
// With 20 pixels free, Center gives 10, Ending 20 and the remaining layout 0. A scale above 1
// makes free negative: -60 centred gives -30, so the icon overhangs both sides equally.
int Offset(FXLayout layout, int free) {
    return layout == FXLayout::Center ? free / 2 : layout == FXLayout::Ending ? free : 0;
}
} // namespace

// Construction values.

FXIconView::FXIconView(platform::Component* AOwner)
    : FXWindowsControl(AOwner),
      FCustomColors(std::make_unique<FXColorSets>(this, false)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(this)),
      FImage(std::make_unique<FXIconSelect>(this)) {
    FImage->Enabled = true;
    SetBounds(Left(), Top(), 60, 60);
    UpdateColors();
}

// Runs while the colour sets and the image still exist, since members are destroyed after this
// body.
FXIconView::~FXIconView() { MarkDestroying(); }

// Property setters.

void FXIconView::SetImage(const FXIconSelect& Value) {
    FImage->Assign(Value);
    Invalidate();
}

void FXIconView::SetScale(double Value) {
    if (Value == FScale) return;
    FScale = Value;
    UpdateRects();
    Invalidate();
}

void FXIconView::SetLayoutHorizontal(FXLayout Value) {
    if (Value == FHorzLayout) return;
    FHorzLayout = Value;
    UpdateRects();
    Invalidate();
}

void FXIconView::SetLayoutVertical(FXLayout Value) {
    if (Value == FVertLayout) return;
    FVertLayout = Value;
    UpdateRects();
    Invalidate();
}

void FXIconView::UpdateTheme(bool) {
    UpdateColors();
    UpdateRects();
    Invalidate();
}

// Events.

void FXIconView::Resize() {
    UpdateRects();
    FXWindowsControl::Resize();
}

void FXIconView::InteractionStateChanged(FXControlState AState) {
    FXWindowsControl::InteractionStateChanged(AState);
    Invalidate();
}

// Colours: the theme's (or the custom set's).

void FXIconView::UpdateColors() {
    // Being disabled outranks custom colours: it keeps the set loaded here and replaces just the
    // foreground. The other two branches load over it.
    ThemeManager->LoadColorSet(*FDrawColors);
    if (!Enabled()) {
        FDrawColors->SetForeGround(ThemeManager->DisabledTextColor());
    } else if (FCustomColors->Enabled()) {
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager->DarkTheme());
    } else {
        FDrawColors->LoadFrom(*ThemeManager->SystemColorSet, ThemeManager->DarkTheme());
    }
    // Transparent, the view lies on its parent's surface; opaque, it shows the theme's background.
    SetColor(GetParentBackgroundColor(FDrawColors->BackGround()));
}

// Layout: a square of the scaled client area, aligned in it.

void FXIconView::UpdateRects() {
    DrawRect = ClientRect();
    const int w = DrawRect.right - DrawRect.left, h = DrawRect.bottom - DrawRect.top;
    int iw = static_cast<int>(std::lround(w * FScale)), ih = static_cast<int>(std::lround(h * FScale));
    // The smaller scaled side sets both. A 100 by 60 client area at scale 0.5 gives 50 and 30, so
    // the icon is 30 square; 70 and 30 pixels stay free, and centring puts it at (35, 15).
    iw = ih = std::min(iw, ih);
    IconRect = RECT{DrawRect.left, DrawRect.top, DrawRect.left + iw, DrawRect.top + ih};
    OffsetRect(&IconRect, Offset(FHorzLayout, w - iw), Offset(FVertLayout, h - ih));
}

// Painting.

void FXIconView::PaintBuffer() {
    FillBufferBackground();
    auto& c = Buffer();
    // A transparent view keeps what FillBufferBackground put in the buffer.
    if (!FTransparent) {
        c.Brush().Style = platform::BrushStyle::Solid;
        c.Brush().Color = FDrawColors->BackGround();
        c.FillRect(RECT{0, 0, Width(), Height()});
    }
    c.Brush().Style = platform::BrushStyle::Clear;
    c.Font().SetColor(FDrawColors->ForeGround());
    FImage->DrawIcon(c, IconRect);
    // The inherited painting comes last, so whatever it draws lies over the icon.
    FXWindowsControl::PaintBuffer();
}

// What a screen reader is told.

void FXIconView::DescribeAccessible(platform::AccessibleDescription& d) const {
    d.Role = ROLE_SYSTEM_GRAPHIC;
    d.State |= STATE_SYSTEM_READONLY;
}

} // namespace orva
