/*
 * Draws a text label that can size itself to what it says. Changes of text, font, padding,
 * wrapping or size refresh TextRect through UpdateRects and, while auto-sizing applies, run
 * UpdateAutoSize, which measures the text and sets the control's width and height. That resize can
 * come back through Resize, where FSizing stops the loop. PaintBuffer draws from the resulting
 * TextRect and from the colours that UpdateColors resolved earlier, so it neither measures for
 * sizing nor looks up the theme itself.
 */
#include "framework/TextBox.h"

#include <oleacc.h>
#include "framework/Drawing.h"
#include "framework/ThemeManager.h"

namespace orva {

// Construction values.

FXTextBox::FXTextBox(platform::Component* AOwner)
    : FXWindowsControl(AOwner),
      FCustomColors(std::make_unique<FXColorSets>(this, false)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(this)) {
    SetTabStop(false);
    FAutoFocusLine = true;
    FBufferedComponent = true;
    FPadding->OnChange = [this](platform::Persistent*) { PaddingChanged(); };
    platform::Control::SetText(L"Hello World");
    SetBounds(Left(), Top(), 180, 30);
    UpdateColors();
}

FXTextBox::~FXTextBox() {
    MarkDestroying();
    // The handler captures this, while FPadding is inherited and outlives this part of the object,
    // so it is detached before the members it would use are gone.
    FPadding->OnChange = nullptr;
}

// Property setters.

void FXTextBox::TextChanged() {
    FXWindowsControl::TextChanged();
    // Wrapped measuring takes its line width from TextRect, so the rectangle is refreshed before
    // the size is computed.
    UpdateRects();
    if (AutoSizing()) UpdateAutoSize();
    Invalidate();
}

void FXTextBox::SetLayoutHorizontal(FXLayout Value) {
    if (Value == FHorzLayout) return;
    FHorzLayout = Value;
    UpdateRects();
    Invalidate();
}

void FXTextBox::SetLayoutVertical(FXLayout Value) {
    if (Value == FVertLayout) return;
    FVertLayout = Value;
    UpdateRects();
    Invalidate();
}

void FXTextBox::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    // Turning auto-size off keeps the last computed size and only repaints.
    if (AutoSizing()) UpdateAutoSize();
    else Invalidate();
}

void FXTextBox::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    if (FAutoSize) UpdateAutoSize();
    UpdateRects();
    Invalidate();
}

void FXTextBox::SetElipsis(bool Value) {
    if (Value == FElipsis) return;
    FElipsis = Value;
    // Trimming plays no part in UpdateAutoSize, so a repaint is enough.
    Invalidate();
}

void FXTextBox::SetOverlayColor(FXColor Value) {
    if (Value == FOverlayColor) return;
    FOverlayColor = Value;
    Invalidate();
}

void FXTextBox::UpdateTheme(bool) {
    UpdateColors();
    UpdateRects();
    Invalidate();
}

// Events: font, padding, window and size changes keep the size and the rectangles current.

void FXTextBox::FontUpdate() {
    if (AutoSizing()) UpdateAutoSize();
    UpdateRects();
    Invalidate();
}

void FXTextBox::PaddingChanged() {
    if (AutoSizing()) UpdateAutoSize();
    UpdateRects();
}

void FXTextBox::HandleCreated() {
    if (FAutoSize) UpdateAutoSize();
}

void FXTextBox::Resize() {
    UpdateRects();
    // At run time an auto-sized label replaces a size given from outside; in the designer, or
    // while it is being read, this step leaves that size alone.
    if (FAutoSize && !IsDesigning() && !IsReading()) UpdateAutoSize();
    FXWindowsControl::Resize();
}

void FXTextBox::ScaleChanged(float Scaling) {
    FXWindowsControl::ScaleChanged(Scaling);
    UpdateRects();
}

// Colours.

void FXTextBox::UpdateColors() {
    const bool dark = ThemeManager->DarkTheme();
    ThemeManager->LoadColorSet(*FDrawColors);
    if (FCustomColors->Enabled()) {
        FDrawColors->LoadFrom(*FCustomColors, dark);
    } else {
        FDrawColors->LoadFrom(*ThemeManager->SystemColorSet, dark);
        // Without custom colours the label takes on its parent's background so that it blends in;
        // a custom set keeps its own.
        FDrawColors->SetBackGround(GetParentBackgroundColor(FDrawColors->BackGround()));
    }
    SetColor(FDrawColors->BackGround());
}

// Layout.

void FXTextBox::UpdateRects() {
    TextRect = ClientRect();
    FDrawOffset = POINT{0, 0};
}

FXTextFlags FXTextBox::TextFlags() const {
    FXTextFlags flags = FWordWrap ? FXTextFlags{FXTextFlag::WordWrap, FXTextFlag::NoClip} : FXTextFlags{};
    const FXTextFlag horizontal[] = {FXTextFlag::Left, FXTextFlag::Center, FXTextFlag::Right};
    const FXTextFlag vertical[] = {FXTextFlag::Top, FXTextFlag::VerticalCenter, FXTextFlag::Bottom};
    // The enumerator's value is the index, so both arrays must keep the order Beginning, Center,
    // Ending. The defaults, 0 horizontally and 1 vertically, give Left and VerticalCenter.
    flags += horizontal[static_cast<int>(FHorzLayout)];
    flags += vertical[static_cast<int>(FVertLayout)];
    if (FElipsis && !FWordWrap) flags += FXTextFlag::TrimDots;
    return flags;
}

std::vector<FXTextPlacement> FXTextBox::DrawnTexts() {
    RECT r = TextRect;
    // Negative amounts shrink the rectangle: 180 by 30 with a margin of 5 becomes 5, 5, 175, 25.
    InflateRect(&r, -FInnerMargin, -FInnerMargin);
    return {{Text(), r, &Font(), FWordWrap}};
}

void FXTextBox::UpdateAutoSize() {
    // Setting the size comes back here through the resize notification.
    if (FSizing) return;
    FSizing = true;
    auto& c = Buffer();
    c.SetFont(Font());
    int width, height;
    if (!FWordWrap) {
        const SIZE extent = c.TextExtent(Text());
        width = extent.cx + FPadding->PadWidth();
        height = extent.cy + FPadding->PadHeight();
    } else {
        // When wrapping, the present width is the input and the height follows the text: with
        // TextRect 180 wide, a margin of 5 and no padding, lines wrap at 170 and the width comes
        // out as 180 again.
        RECT r = TextRect;
        InflateRect(&r, -FInnerMargin, -FInnerMargin);
        int lines = 0;
        for (const auto& line : WrapTextLines(c, Text(), r)) lines += LineHeightOf(c, line);
        // The margin is added back, so that repeated updates keep the width instead of narrowing it.
        width = (r.right - r.left) + 2 * FInnerMargin + FPadding->PadWidth();
        height = lines + FPadding->PadHeight();
    }
    SetWidth(width);
    SetHeight(height);
    FSizing = false;
}

// Painting.

void FXTextBox::PaintBuffer() {
    FillBufferBackground();
    auto& c = Buffer();
    c.SetFont(Font());
    c.Font().SetColor(FDrawColors->ForeGround());
    c.Brush().Style = platform::BrushStyle::Clear;
    RECT r = TextRect;
    OffsetRect(&r, FDrawOffset.x, FDrawOffset.y);
    DrawTextRect(c, r, Text(), TextFlags(), FInnerMargin);
    // The top byte is alpha: 0x80FF0000 shifts down to 0x80 and is painted, 0x00FF0000 gives 0 and
    // is skipped.
    if (FOverlayColor >> 24)
        FillRectARGB(c, RECT{0, 0, Width(), Height()}, FOverlayColor, true);
    FXWindowsControl::PaintBuffer();
}

// What a screen reader is told.

void FXTextBox::DescribeAccessible(platform::AccessibleDescription& d) const {
    d.Role = ROLE_SYSTEM_STATICTEXT;
    // Added with OR, so state bits already in the description survive.
    d.State |= STATE_SYSTEM_READONLY;
}

} // namespace orva
