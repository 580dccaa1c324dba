/*
 * Lays out, paints and handles input for a control made of a glyph, an optional image and a
 * caption, leaving the states to a derived class. UpdateRects measures the fonts and stores the
 * rectangles, and PaintBuffer only reads them, so a change to a layout input must run UpdateRects
 * before Invalidate. A mouse release or a key ends in the derived Activate, and UpdateTheme calls
 * the derived UpdateColors before it measures and repaints.
 */
#include "framework/GlyphToggle.h"

#include "framework/Drawing.h"
#include "framework/IconGlyphs.h"
#include "framework/ThemeManager.h"
#include <cmath>

namespace orva {

namespace {
constexpr wchar_t kMeasureGlyph = 0xE003; // the box outline, for both controls

// Halves go away from zero, so 7.5 gives 8 and -7.5 gives -8.
int Round(double v) { return static_cast<int>(std::lround(v)); }
} // namespace

// Works on plain numbers, without a canvas. With d 180 by 30 at the origin, g 16 and sp 6, Left
// puts the glyph area at 0 to 28 and the text at 34 to 180. An image with th 16 and scale 1.5 is
// 24 wide: it takes 34 to 58, and the text then starts at 64.
FXGlyphLayout LayoutGlyphAndText(RECT d, FXDrawLayout Layout, int g, int sp, bool ImageEnabled, double ImageScale,
                                 int th) {
    FXGlyphLayout l;
    const int s = Round(th * ImageScale);
    const bool beside = Layout == FXDrawLayout::Left || Layout == FXDrawLayout::Right;
    switch (Layout) {
    case FXDrawLayout::Left:
        l.IconRect = RECT{d.left, d.top, d.left + g + 2 * sp, d.bottom};
        l.TextRect = RECT{l.IconRect.right + sp, d.top, d.right, d.bottom};
        break;
    case FXDrawLayout::Right:
        l.IconRect = RECT{d.right - g - sp, d.top, d.right, d.bottom};
        l.TextRect = RECT{d.left, d.top, l.IconRect.left - 2 * sp, d.bottom};
        break;
    case FXDrawLayout::Top:
        // The glyph row ends at g + 2sp from the control's top, whatever the padding.
        l.IconRect = RECT{d.left, d.top, d.right, g + 2 * sp};
        // The text is placed from the full row before IconRect shrinks to the glyph square; with g
        // 16 and sp 6 the row ends at 28 and the text starts at 34.
        l.TextRect = RECT{d.left, l.IconRect.bottom + sp, d.right, d.bottom};
        l.IconRect = RECT{d.left, d.top, d.left + g, d.top + g};
        break;
    case FXDrawLayout::Bottom:
        l.IconRect = RECT{d.left, d.bottom - g - 2 * sp, d.right, d.bottom};
        l.TextRect = RECT{d.left, d.top, d.right, d.bottom - g - 2 * sp};
        l.IconRect = RECT{d.left, d.bottom - g, d.left + g, d.bottom};
        break;
    }
    if (!beside) {
        // Centres the square: in a width of 180 a glyph of 16 moves right by 82.
        OffsetRect(&l.IconRect, (d.right - d.left - g) / 2, 0);
        l.TextLayout = FXLayout::Center;
    }
    if (!ImageEnabled) return l;
    if (beside) {
        // The image takes its space from the left edge of the text, also in the Right layout; only
        // its width is s, the height is the control's.
        l.ImageRect = RECT{l.TextRect.left, d.top, l.TextRect.left + s, d.bottom};
        l.TextRect.left = l.ImageRect.right + sp;
    } else {
        l.ImageRect = RECT{d.left, l.TextRect.top, d.right, l.TextRect.top + s};
        l.TextRect.top = l.ImageRect.bottom + sp;
    }
    return l;
}

FXGlyphLayout MeasureGlyphLayout(platform::Canvas& c, platform::Font& IconFont, platform::Font& TextFont,
                                 wchar_t Glyph, RECT DrawRect, FXDrawLayout Layout, int TextSpacing,
                                 bool ImageEnabled, double ImageScale) {
    c.SetFont(IconFont);
    // Each measurement needs its own font on the canvas, so the order matters; the text font stays
    // selected on return.
    const int g = IconGlyphWidth(c, Glyph);
    c.SetFont(TextFont);
    const int th = c.TextHeight(L"ABC...");
    return LayoutGlyphAndText(DrawRect, Layout, g, TextSpacing, ImageEnabled, ImageScale, th);
}

void DrawGlyphCaption(platform::Canvas& c, platform::Font& TextFont, TColor Color, RECT TextRect,
                      const std::wstring& Text, FXLayout TextLayout, bool WordWrap) {
    c.Brush().Style = platform::BrushStyle::Clear;
    c.SetFont(TextFont);
    c.Font().SetColor(Color);
    FXTextFlags flags{FXTextFlag::VerticalCenter};
    flags += TextLayout == FXLayout::Center ? FXTextFlag::Center : FXTextFlag::Left;
    if (WordWrap) flags += FXTextFlag::WordWrap;
    DrawTextRect(c, TextRect, Text, flags);
}

FXGlyphToggle::FXGlyphToggle(platform::Component* AOwner, int IconSize, const wchar_t* Caption)
    : FXWindowsControl(AOwner),
      FCustomColors(std::make_unique<FXColorSets>(this, false)),
      FIconFont(std::make_unique<platform::Font>()),
      FImage(std::make_unique<FXIconSelect>(this)),
      FIconAccentColors(std::make_unique<FXSingleColorStateSet>(0, 0, 0)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(this)) {
    // UpdateColors is pure virtual and cannot be called from this constructor, so the icon colours
    // stay 0 until a derived class loads them.
    FIconFont->SetName(ThemeManager->IconFont());
    FIconFont->SetSize(IconSize);
    FAutoFocusLine = true;
    SetTabStop(true);
    platform::Control::SetText(Caption);
    SetBounds(Left(), Top(), 180, 30);
}

// Property setters.

void FXGlyphToggle::SetTextSpacing(int Value) {
    if (Value == FTextSpacing) return;
    FTextSpacing = Value;
    UpdateRects();
    Invalidate();
}

void FXGlyphToggle::TextChanged() {
    FXWindowsControl::TextChanged();
    // A repaint is enough: the layout depends on the height of a fixed sample text, not on the
    // caption.
    Invalidate();
}

void FXGlyphToggle::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    Invalidate();
}

void FXGlyphToggle::SetImage(const FXIconSelect& Value) {
    FImage->Assign(Value);
    UpdateRects();
    Invalidate();
}

void FXGlyphToggle::SetImageScale(float Value) {
    if (Value == FImageScale) return;
    FImageScale = Value;
    UpdateRects();
    Invalidate();
}

void FXGlyphToggle::SetLayout(FXDrawLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    UpdateRects();
    Invalidate();
}

void FXGlyphToggle::UpdateTheme(bool) {
    UpdateColors();
    UpdateRects();
    Invalidate();
}

// Input.

void FXGlyphToggle::MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    if (Button == platform::MouseButton::Left) FPressedHere = true;
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
}

void FXGlyphToggle::MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) {
    // A press dragged off the control and released elsewhere cancels, as with any button.
    const bool over = X >= 0 && Y >= 0 && X < Width() && Y < Height();
    if (Button == platform::MouseButton::Left && Enabled() && FPressedHere && over) Activate();
    // Cleared on every left release, even outside the control or while disabled, so an old press
    // cannot pair with a later release.
    if (Button == platform::MouseButton::Left) FPressedHere = false;
    FXWindowsControl::MouseUp(Button, Shift, X, Y);
}

void FXGlyphToggle::MouseMove(platform::ShiftState Shift, int X, int Y) {
    if (FAutomaticCursorPointer)
        SetCursor(PtInRect(&IconRect, POINT{X, Y}) ? platform::Cursor::HandPoint : platform::Cursor::Default);
    FXWindowsControl::MouseMove(Shift, X, Y);
}

void FXGlyphToggle::KeyPress(wchar_t& Key) {
    // The base goes first because Key is passed by reference and may be changed there; the test
    // below sees the result.
    FXWindowsControl::KeyPress(Key);
    if (Key == L'\r' || Key == L' ') Activate();
}

void FXGlyphToggle::Resize() {
    UpdateRects();
    FXWindowsControl::Resize();
}

void FXGlyphToggle::ScaleChanged(float Scaling) {
    FIconFont->SetHeight(Round(FIconFont->Height() * Scaling));
    // At a scaling of 1.25 a spacing of 6 becomes 7.5 and rounds to 8.
    FTextSpacing = Round(FTextSpacing * Scaling);
    // The image size follows the text height, which the font scales: ImageScale stays.
    FXWindowsControl::ScaleChanged(Scaling);
    // Measured after the base call, so that the text height comes from the scaled font.
    UpdateRects();
}

void FXGlyphToggle::LoadIconColors(TColor Accent) {
    FIconAccentColors->LoadColors(Accent, AdjustColorChannels(Accent, 25), AdjustColorChannels(Accent, -25));
}

// Layout, measured when the font, the spacing, the image, the layout or the size change.

void FXGlyphToggle::UpdateRects() {
    DrawRect = ClientRect();
    const FXGlyphLayout l = MeasureGlyphLayout(Buffer(), *FIconFont, Font(), kMeasureGlyph, DrawRect, FLayout,
                                               FTextSpacing, FImage->Enabled, FImageScale);
    IconRect = l.IconRect;
    TextRect = l.TextRect;
    ImageRect = l.ImageRect;
    FTextLayout = l.TextLayout;
}

// Painting reads the layout only.

void FXGlyphToggle::PaintBuffer() {
    FillBufferBackground();
    auto& c = Buffer();
    DrawGlyphCaption(c, Font(), FDrawColors->ForeGround(), TextRect, Text(), FTextLayout, FWordWrap);
    // DrawGlyphCaption left the text font on the canvas, so the icon font and the colour of the
    // present interaction state are set here, as DrawGlyph expects.
    c.SetFont(*FIconFont);
    c.Font().SetColor(FIconAccentColors->GetColor(FInteraction));
    if (FImage->Enabled) FImage->DrawIcon(c, ImageRect);
    DrawGlyph(c);
    FXWindowsControl::PaintBuffer();
}

} // namespace orva
