#pragma once
// The framework's check box: a glyph of the icon font beside (or above, or below) an optional
// icon and a text. Two or three states; the check mark draws itself in when the box becomes
// checked. The layout is shared with the radio button.
#include "framework/Colors.h"
#include "framework/Controls.h"
#include "framework/FXControl.h"
#include "platform/Timer.h"
#include <memory>
#include <string>

namespace orva {

// Where the glyph, the image and the text of a check box or radio button go.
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
// The text part of a check box or radio button, in TextFont and Color.
void DrawGlyphCaption(platform::Canvas& Canvas, platform::Font& TextFont, TColor Color, RECT TextRect,
                      const std::wstring& Text, FXLayout TextLayout, bool WordWrap);

class FXCheckBox : public FXWindowsControl, public FXControl {
public:
    bool DoAccessibleDefaultAction() override;
    explicit FXCheckBox(platform::Component* AOwner);
    ~FXCheckBox() override;

    bool IsContainer() override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() override { return FDrawColors->BackGround(); }

    FXColorSets& CustomColors() { return *FCustomColors; }
    platform::Font& IconFont() { return *FIconFont; }
    bool AllowGrayed() const noexcept { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);
    FXCheckBoxState State() const noexcept { return FState; }
    void SetState(FXCheckBoxState Value);
    int TextSpacing() const noexcept { return FTextSpacing; }
    void SetTextSpacing(int Value);
    // True for Checked and for Grayed; writing sets Checked or Unchecked.
    bool Checked() const noexcept { return FState != FXCheckBoxState::Unchecked; }
    void SetChecked(bool Value) { SetState(Value ? FXCheckBoxState::Checked : FXCheckBoxState::Unchecked); }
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
    bool AnimationEnabled() const noexcept { return FAnimationEnabled; }
    void SetAnimationEnabled(bool Value) noexcept { FAnimationEnabled = Value; }

    platform::NotifyEvent OnChange;

    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    const FXSingleColorStateSet& IconColors() const { return *FIconAccentColors; }
    int AnimationStatus() const noexcept { return FAnimationStatus; }
    RECT IconRectangle() const noexcept { return IconRect; }
    RECT TextRectangle() const noexcept { return TextRect; }
    RECT ImageRectangle() const noexcept { return ImageRect; }

protected:
    void DescribeAccessible(platform::AccessibleDescription& d) const override;
    void MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void MouseMove(platform::ShiftState Shift, int X, int Y) override;
    void KeyPress(wchar_t& Key) override;
    void TextChanged() override;
    void Resize() override;
    void ScaleChanged(float Scaling) override;
    void InteractionStateChanged(FXControlState AState) override;
    void PaintBuffer() override;

private:
    void Toggle();
    void AnimationTick();
    void UpdateColors();
    void UpdateRects();
    void DrawCheckMark(platform::Canvas& Canvas);
    void DrawGrayedMark(platform::Canvas& Canvas);

    RECT DrawRect{}, IconRect{}, TextRect{}, ImageRect{};
    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<platform::Font> FIconFont;
    bool FAllowGrayed = false;
    FXCheckBoxState FState = FXCheckBoxState::Unchecked;
    int FTextSpacing = 6;
    bool FAutomaticCursorPointer = false;
    bool FWordWrap = true;
    std::unique_ptr<FXIconSelect> FImage;
    float FImageScale = 1.5f;
    FXDrawLayout FLayout = FXDrawLayout::Left;
    bool FAnimationEnabled = true;
    std::unique_ptr<FXSingleColorStateSet> FIconAccentColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    int FAnimationStatus = 100;
    std::unique_ptr<platform::Timer> FAnimateTimer;
    FXLayout FTextLayout = FXLayout::Beginning;
    // A release toggles only after a press on this control.
    bool FPressedHere = false;
};

} // namespace orva
