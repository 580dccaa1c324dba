#pragma once
// The framework's check box: a glyph of the icon font beside (or above, or below) an optional
// icon and a text. Two or three states; the check mark draws itself in when the box becomes
// checked. The layout is shared with the radio button.
#include "framework/GlyphToggle.h"
#include "platform/Timer.h"
#include <memory>

namespace orva {

class FXCheckBox : public FXGlyphToggle {
public:
    bool DoAccessibleDefaultAction() override;
    explicit FXCheckBox(platform::Component* AOwner);
    ~FXCheckBox() override;

    bool AllowGrayed() const noexcept { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);
    FXCheckBoxState State() const noexcept { return FState; }
    void SetState(FXCheckBoxState Value);
    // True for Checked and for Grayed; writing sets Checked or Unchecked.
    bool Checked() const noexcept { return FState != FXCheckBoxState::Unchecked; }
    void SetChecked(bool Value) { SetState(Value ? FXCheckBoxState::Checked : FXCheckBoxState::Unchecked); }
    bool AnimationEnabled() const noexcept { return FAnimationEnabled; }
    void SetAnimationEnabled(bool Value) noexcept { FAnimationEnabled = Value; }

    platform::NotifyEvent OnChange;

    int AnimationStatus() const noexcept { return FAnimationStatus; }

protected:
    void DescribeAccessible(platform::AccessibleDescription& d) const override;
    void InteractionStateChanged(FXControlState AState) override;
    void Activate() override { Toggle(); }
    void UpdateColors() override;
    void DrawGlyph(platform::Canvas& Canvas) override;

private:
    void Toggle();
    void AnimationTick();
    void DrawCheckMark(platform::Canvas& Canvas);
    void DrawGrayedMark(platform::Canvas& Canvas);

    bool FAllowGrayed = false;
    FXCheckBoxState FState = FXCheckBoxState::Unchecked;
    bool FAnimationEnabled = true;
    int FAnimationStatus = 100;
    std::unique_ptr<platform::Timer> FAnimateTimer;
};

} // namespace orva
