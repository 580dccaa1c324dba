#pragma once
// The framework's radio button: a ring glyph of the icon font with an optional icon and a text.
// Radio buttons that share a parent form one group: checking one unchecks the others, and the
// arrow keys move the check (and the focus) within the group.
#include "framework/CheckBox.h"

namespace orva {

class FXRadioButton : public FXWindowsControl, public FXControl {
public:
    bool DoAccessibleDefaultAction() override;
    explicit FXRadioButton(platform::Component* AOwner);
    ~FXRadioButton() override;

    bool IsContainer() override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() override { return FDrawColors->BackGround(); }

    FXColorSets& CustomColors() { return *FCustomColors; }
    platform::Font& IconFont() { return *FIconFont; }
    bool Checked() const noexcept { return FChecked; }
    // Checking unchecks the other radio buttons of the parent and raises OnCheck.
    void SetChecked(bool Value);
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

    // The Tag of the first checked radio button among the parent's controls; the own Tag otherwise.
    long long GetCheckedTag() const;

    platform::NotifyEvent OnCheck;

    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    const FXSingleColorStateSet& IconColors() const { return *FIconAccentColors; }
    RECT IconRectangle() const noexcept { return IconRect; }
    RECT TextRectangle() const noexcept { return TextRect; }

protected:
    void DescribeAccessible(platform::AccessibleDescription& d) const override;
    void MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void MouseMove(platform::ShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, platform::ShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void CatchNavigationKey(bool& Allowed, WORD Key, platform::ShiftState Shift) override;
    void TextChanged() override;
    void Resize() override;
    void ScaleChanged(float Scaling) override;
    void InteractionStateChanged(FXControlState AState) override;
    void PaintBuffer() override;

private:
    void MoveInGroup(bool Forward);
    void UpdateColors();
    void UpdateRects();

    RECT DrawRect{}, IconRect{}, TextRect{}, ImageRect{};
    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<platform::Font> FIconFont;
    bool FChecked = false;
    int FTextSpacing = 6;
    bool FAutomaticCursorPointer = false;
    bool FWordWrap = true;
    std::unique_ptr<FXIconSelect> FImage;
    float FImageScale = 1.5f;
    FXDrawLayout FLayout = FXDrawLayout::Left;
    std::unique_ptr<FXSingleColorStateSet> FIconAccentColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    FXLayout FTextLayout = FXLayout::Beginning;
    bool FPressedHere = false;
};

} // namespace orva
