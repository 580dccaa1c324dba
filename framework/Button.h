#pragma once
// The framework's push button: text and an optional icon in a rounded rectangle, in six kinds
// (plain, accent, two-state toggle, drop-down, hyperlink, flat). Colours blend between
// interaction states with a short animation; a second "state" text and icon can stand in for a
// while (a confirmation after a copy); a held button can repeat its click; a button on a modal
// form can close it with its modal result.
#include "animation/OrvaAnimations.h"
#include "base/Liveness.h"
#include "framework/Colors.h"
#include "framework/Controls.h"
#include "framework/FXControl.h"
#include "platform/Timer.h"
#include <functional>
#include <memory>
#include <string>

namespace orva {

class FXPopupComponent;

// Raised before the button hands its modal result to the form; clearing SendModal keeps it.
using FXBeforeModalResult = std::function<void(platform::Control* Sender, bool& SendModal)>;

class FXButton : public FXWindowsControl, public FXControl {
public:
    bool DoAccessibleDefaultAction() override;
    explicit FXButton(platform::Component* AOwner);
    ~FXButton() override;

    bool IsContainer() override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() override { return FDrawColors->BackGround(); }

    FXCompleteColorSets& CustomColors() { return *FCustomColors; }
    FXColorStateSets& CustomButtonColors() { return *FCustomButtonColors; }
    bool Checked() const noexcept { return FChecked; }
    void SetChecked(bool Value);
    bool ShowText() const noexcept { return FShowText; }
    void SetShowText(bool Value);
    // Text and SetText are the platform's (the window text, which screen readers read).
    bool WordWrap() const noexcept { return FWordWrap; }
    void SetWordWrap(bool Value);
    FXIconSelect& Image() { return *FImage; }
    void SetImage(const FXIconSelect& Value);
    double ImageScale() const noexcept { return FImageScale; }
    void SetImageScale(double Value);
    FXDrawLayout ImageLayout() const noexcept { return FImageLayout; }
    void SetImageLayout(FXDrawLayout Value);
    FXLayout LayoutHorizontal() const noexcept { return FHorizontalLayout; }
    void SetLayoutHorizontal(FXLayout Value);
    FXLayout LayoutVertical() const noexcept { return FVerticalLayout; }
    void SetLayoutVertical(FXLayout Value);
    FXButtonKind ButtonKind() const noexcept { return FButtonKind; }
    void SetButtonKind(FXButtonKind Value);
    bool AutomaticCursorPointer() const noexcept { return FAutoCursor; }
    void SetAutomaticCursorPointer(bool Value) noexcept { FAutoCursor = Value; }
    int Roundness() const noexcept { return FRoundness; }
    void SetRoundness(int Value);
    const std::wstring& HyperLinkURL() const noexcept { return FHyperLinkURL; }
    void SetHyperLinkURL(const std::wstring& Value) { FHyperLinkURL = Value; }
    // Not owned: reads null once the menu is freed.
    FXPopupComponent* DropDown() const noexcept { return FDropDown.Get(); }
    void SetDropDown(FXPopupComponent* Value);
    int Margin() const noexcept { return FMargin; }
    void SetMargin(int Value);
    bool RepeatWhenPressed() const noexcept { return FRepeatWhenPressed; }
    void SetRepeatWhenPressed(bool Value) noexcept { FRepeatWhenPressed = Value; }
    bool Animation() const noexcept { return FAnimation; }
    void SetAnimation(bool Value) noexcept { FAnimation = Value; }
    FXDetailType Detail() const noexcept { return FDetail; }
    void SetDetail(FXDetailType Value);
    double LineWidth() const noexcept { return FLineWidth; }
    void SetLineWidth(double Value);
    const std::wstring& StateText() const noexcept { return FStateText; }
    void SetStateText(const std::wstring& Value);
    FXIconSelect& StateImage() { return *FStateImage; }
    void SetStateImage(const FXIconSelect& Value);
    bool StateEnabled() const noexcept { return FStateEnabled; }
    void SetStateEnabled(bool Value);
    int StateDuration() const noexcept { return FStateDuration; }
    void SetStateDuration(int Value);
    bool AutoStateToggle() const noexcept { return FAutoStateToggle; }
    void SetAutoStateToggle(bool Value) noexcept { FAutoStateToggle = Value; }
    bool Default() const noexcept { return FDefault; }
    void SetDefault(bool Value) noexcept { FDefault = Value; }
    bool Cancel() const noexcept { return FCancel; }
    void SetCancel(bool Value) noexcept { FCancel = Value; }
    int ModalResult() const noexcept { return FModalResult; }
    void SetModalResult(int Value) noexcept { FModalResult = Value; }

    // The Tag of the first checked button among the parent's controls; the own Tag otherwise.
    long long GetCheckedTag() const;

    // The colours and rectangles the button draws with (for tests and host forms).
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    const FXColorStateSet& ButtonColors() const { return *FButtonColors; }
    double BorderWidth() const noexcept { return FBorderWidth; }
    bool AnimationRunning() const noexcept { return FAnimationRunning; }
    RECT CaptionRectangle() const noexcept { return CaptionRect; }
    RECT IndicatorRectangle() const noexcept { return IndicatorRect; }
    RECT ImageRectangle() const noexcept { return ImageRect; }
    RECT TextRectangle() const noexcept { return TheTextRect; }
    FXTextFlags TextDrawFlags() const noexcept { return FTextDrawFlags; }

    // The width at which its text and its state text each fit on one line beside the icon.
    int FittingWidth();
    std::vector<FXTextPlacement> DrawnTexts() override;

    platform::NotifyEvent OnCheck, OnOpenLink, OnDropDown;
    FXBeforeModalResult OnBeforeModalResult;

protected:
    void DescribeAccessible(platform::AccessibleDescription& d) const override;
    void Click() override;
    void MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, platform::ShiftState Shift) override;
    void KeyUp(WORD& Key, platform::ShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void TextChanged() override;
    void Resize() override;
    void ParentChanged() override;
    void ScaleChanged(float Scaling) override;
    void InteractionStateChanged(FXControlState AState) override;
    void PaintBuffer() override;

private:
    void UpdateColors();
    void UpdateRects();
    void LayoutImageBeside(int tw, int s, int th);
    void LayoutImageAbove(int tw, int s, int th);
    void StartStateAnimation();
    void AnimationStep(TIntAni* Animation, double MaxArrowOffset);
    void RepeatTick();
    void OpenLink();
    const std::wstring& DisplayedText() const { return FStateEnabled ? FStateText : Text(); }
    const FXIconSelect& DisplayedImage() const { return FStateEnabled ? *FStateImage : *FImage; }
    // The room the caption gives a text shown with that image.
    FXTextPlacement PlacementOf(const std::wstring& Text, const FXIconSelect& Image);

    RECT DrawRect{}, CaptionRect{}, IndicatorRect{}, ImageRect{}, TheTextRect{};
    std::unique_ptr<FXCompleteColorSets> FCustomColors;
    std::unique_ptr<FXColorStateSets> FCustomButtonColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    std::unique_ptr<FXColorStateSet> FButtonColors;
    bool FChecked = false;
    bool FShowText = true;
    bool FWordWrap = true;
    std::unique_ptr<FXIconSelect> FImage;
    double FImageScale = 1.25;
    FXDrawLayout FImageLayout = FXDrawLayout::Left;
    FXLayout FHorizontalLayout = FXLayout::Center;
    FXLayout FVerticalLayout = FXLayout::Center;
    FXButtonKind FButtonKind = FXButtonKind::Normal;
    bool FAutoCursor = true;
    int FRoundness = 10;
    std::wstring FHyperLinkURL;
    platform::ComponentRef<FXPopupComponent> FDropDown;
    int FMargin = 0;
    bool FRepeatWhenPressed = false;
    bool FAnimation = true;
    FXDetailType FDetail = FXDetailType::None;
    double FLineWidth = 3.0;
    std::wstring FStateText;
    std::unique_ptr<FXIconSelect> FStateImage;
    bool FStateEnabled = false;
    int FStateDuration = 1000;
    bool FAutoStateToggle = false;
    bool FDefault = false, FCancel = false;
    int FModalResult = 0;
    FXTextFlags FTextDrawFlags;
    double FBorderWidth = 0;
    std::unique_ptr<platform::Timer> FAutoStopState;
    bool FAnimationRunning = false;
    int FAnimPos = 0;
    std::unique_ptr<platform::Timer> FAutoRepeat;
    int FArrowOffset = 0;
    // Scale applied since construction: the chevron follows it (the theme's height is unscaled).
    double FScale = 1.0;
    // Guards the current free-on-finish animation: revoked when the button goes or the
    // animation is abandoned, so that its late steps are dropped.
    base::Liveness FAnimationLife;
};

} // namespace orva
