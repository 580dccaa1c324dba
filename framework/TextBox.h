#pragma once
// The framework's label: text in the theme's foreground over the parent's background, aligned
// in two directions, optionally wrapped, and optionally sizing the control to its text.
#include "framework/Colors.h"
#include "framework/Controls.h"
#include "framework/FXControl.h"
#include <memory>
#include <string>

namespace orva {

class FXTextBox : public FXWindowsControl, public FXControl {
public:
    explicit FXTextBox(platform::Component* AOwner);
    ~FXTextBox() override;

    bool IsContainer() override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() override { return FDrawColors->BackGround(); }

    FXColorSets& CustomColors() { return *FCustomColors; }
    // Caption and Text are one value: the platform's text (the window text screen readers read).
    const std::wstring& Caption() const noexcept { return Text(); }
    void SetCaption(const std::wstring& Value) { SetText(Value); }
    FXLayout LayoutHorizontal() const noexcept { return FHorzLayout; }
    void SetLayoutHorizontal(FXLayout Value);
    FXLayout LayoutVertical() const noexcept { return FVertLayout; }
    void SetLayoutVertical(FXLayout Value);
    bool AutoSize() const noexcept { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool WordWrap() const noexcept { return FWordWrap; }
    void SetWordWrap(bool Value);
    // Trims a single line that does not fit with "...".
    bool Elipsis() const noexcept { return FElipsis; }
    void SetElipsis(bool Value);
    int InnerMargin() const noexcept { return FInnerMargin; }
    void SetInnerMargin(int Value) noexcept { FInnerMargin = Value; }
    // Painted over the whole buffer after the text; alpha 0 paints nothing.
    FXColor OverlayColor() const noexcept { return FOverlayColor; }
    void SetOverlayColor(FXColor Value);
    std::uint32_t OverlayTest() const noexcept { return FOverlayTest; }
    void SetOverlayTest(std::uint32_t Value) noexcept { FOverlayTest = Value; }

    // Sizes the control to its text.
    void UpdateAutoSize();

    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    RECT TextRectangle() const noexcept { return TextRect; }
    FXTextFlags TextFlags() const;
    std::vector<FXTextPlacement> DrawnTexts() override;

protected:
    void DescribeAccessible(platform::AccessibleDescription& d) const override;
    void TextChanged() override;
    void FontUpdate() override;
    void HandleCreated() override;
    void Resize() override;
    void ScaleChanged(float Scaling) override;
    void PaintBuffer() override;

private:
    void PaddingChanged();
    bool AutoSizing() const { return FAutoSize && !IsReading(); }
    void UpdateColors();
    void UpdateRects();

    RECT TextRect{};
    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    FXLayout FVertLayout = FXLayout::Center;
    FXLayout FHorzLayout = FXLayout::Beginning;
    int FInnerMargin = 0;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FElipsis = false;
    POINT FDrawOffset{};
    FXColor FOverlayColor = 0;
    std::uint32_t FOverlayTest = 0;
    bool FSizing = false;
};

} // namespace orva
