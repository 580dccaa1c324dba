#pragma once
// What the check box and the radio button share: a glyph of the icon font beside (or above, or
// below) an optional icon and a text, their colours, rectangles, caption and input. Each control
// adds its own states, colours and glyphs.
#include "framework/Colors.h"
#include "framework/Controls.h"
#include "framework/FXControl.h"
#include <memory>
#include <string>

namespace orva {

// Where the glyph, the image and the text go.
struct FXGlyphLayout {
    RECT IconRect{}, TextRect{}, ImageRect{};
    FXLayout TextLayout = FXLayout::Beginning;
};
// g is the width of the measuring glyph in the icon font; th the height of "ABC..." in the text
// font (only used with an image).
FXGlyphLayout LayoutGlyphAndText(RECT DrawRect, FXDrawLayout Layout, int g, int TextSpacing, bool ImageEnabled,
                                 double ImageScale, int th);
// Measures Glyph in IconFont and the text height in TextFont, then lays out as above.
FXGlyphLayout MeasureGlyphLayout(platform::Canvas& Canvas, platform::Font& IconFont, platform::Font& TextFont,
                                 wchar_t Glyph, RECT DrawRect, FXDrawLayout Layout, int TextSpacing,
                                 bool ImageEnabled, double ImageScale);
// The text part, in TextFont and Color.
void DrawGlyphCaption(platform::Canvas& Canvas, platform::Font& TextFont, TColor Color, RECT TextRect,
                      const std::wstring& Text, FXLayout TextLayout, bool WordWrap);

class FXGlyphToggle : public FXWindowsControl, public FXControl {
public:
    bool IsContainer() override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() override { return FDrawColors->BackGround(); }

    FXColorSets& CustomColors() { return *FCustomColors; }
    platform::Font& IconFont() { return *FIconFont; }
    int TextSpacing() const noexcept { return FTextSpacing; }
    void SetTextSpacing(int Value);
    bool AutomaticCursorPointer() const noexcept { return FAutomaticCursorPointer; }
    void SetAutomaticCursorPointer(bool Value) noexcept { FAutomaticCursorPointer = Value; }
    // Text and SetText are the platform's (the window text, which screen readers read).
    bool WordWrap() const noexcept { return FWordWrap; }
    void SetWordWrap(bool Value);
    FXIconSelect& Image() { return *FImage; }
    void SetImage(const FXIconSelect& Value);
    float ImageScale() const noexcept { return FImageScale; }
    void SetImageScale(float Value);
    FXDrawLayout Layout() const noexcept { return FLayout; }
    void SetLayout(FXDrawLayout Value);

    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    const FXSingleColorStateSet& IconColors() const { return *FIconAccentColors; }
    RECT IconRectangle() const noexcept { return IconRect; }
    RECT TextRectangle() const noexcept { return TextRect; }
    RECT ImageRectangle() const noexcept { return ImageRect; }
    std::vector<FXTextPlacement> DrawnTexts() override { return {{Text(), TextRect, &Font(), FWordWrap}}; }

protected:
    // IconSize in points; Caption is the construction text.
    FXGlyphToggle(platform::Component* AOwner, int IconSize, const wchar_t* Caption);

    // A click or Return or Space on the enabled control.
    virtual void Activate() = 0;
    virtual void UpdateColors() = 0;
    // The state glyphs in IconRect; the icon font is set in the state colour.
    virtual void DrawGlyph(platform::Canvas& Canvas) = 0;

    void MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void MouseMove(platform::ShiftState Shift, int X, int Y) override;
    void KeyPress(wchar_t& Key) override;
    void TextChanged() override;
    void Resize() override;
    void ScaleChanged(float Scaling) override;
    void PaintBuffer() override;
    void UpdateRects();
    // The icon colours of the three interaction states from the accent.
    void LoadIconColors(TColor Accent);

    RECT DrawRect{}, IconRect{}, TextRect{}, ImageRect{};
    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<platform::Font> FIconFont;
    int FTextSpacing = 6;
    bool FAutomaticCursorPointer = false;
    bool FWordWrap = true;
    std::unique_ptr<FXIconSelect> FImage;
    float FImageScale = 1.5f;
    FXDrawLayout FLayout = FXDrawLayout::Left;
    std::unique_ptr<FXSingleColorStateSet> FIconAccentColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    FXLayout FTextLayout = FXLayout::Beginning;

private:
    // A release activates only after a press on this control.
    bool FPressedHere = false;
};

} // namespace orva
