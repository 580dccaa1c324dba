#pragma once
// The framework's radio button: a ring glyph of the icon font with an optional icon and a text.
// Radio buttons that share a parent form one group: checking one unchecks the others, and the
// arrow keys move the check (and the focus) within the group.
#include "framework/GlyphToggle.h"

namespace orva {

class FXRadioButton : public FXGlyphToggle {
public:
    bool DoAccessibleDefaultAction() override;
    explicit FXRadioButton(platform::Component* AOwner);
    ~FXRadioButton() override;

    bool Checked() const noexcept { return FChecked; }
    // Checking unchecks the other radio buttons of the parent and raises OnCheck.
    void SetChecked(bool Value);

    // The Tag of the first checked radio button among the parent's controls; the own Tag otherwise.
    long long GetCheckedTag() const;

    platform::NotifyEvent OnCheck;

protected:
    void DescribeAccessible(platform::AccessibleDescription& d) const override;
    void KeyDown(WORD& Key, platform::ShiftState Shift) override;
    void CatchNavigationKey(bool& Allowed, WORD Key, platform::ShiftState Shift) override;
    void InteractionStateChanged(FXControlState AState) override;
    void Activate() override {
        if (!FChecked) SetChecked(true);
    }
    void UpdateColors() override;
    void DrawGlyph(platform::Canvas& Canvas) override;

private:
    void MoveInGroup(bool Forward);

    bool FChecked = false;
};

} // namespace orva
