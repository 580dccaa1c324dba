/*
 * Holds a scroll bar's range, position, look and interaction state, with setters for changing them
 * and inline getters that hand back what is stored. Pointer and key input arrive through the
 * protected overrides, and two owned timers drive the fade and the arrow repeat through ticks that
 * can also be called directly. Layout is kept in rectangles and colour in FDrawColors and
 * FBackgroundColor, so a read-out shows the state as of the last update and does not bring it up
 * to date.
 */
#pragma once
// The framework's scroll bar: a rounded track with a rounded slider and optional arrow buttons,
// horizontal or vertical, with a 64-bit position between Min and Max. Away from the pointer it
// can shrink to a thin line along one edge and grows back, with a colour fade, when the pointer
// returns.
#include "framework/Colors.h"
#include "framework/Controls.h"
#include "framework/FXControl.h"
#include "platform/Timer.h"
#include <cstdint>
#include <memory>

namespace orva {

// The second base is what makes the control reachable as an FXControl by dynamic_cast, which is
// how the theme manager finds the objects it tells about a theme change.
class FXScrollbar : public FXWindowsControl, public FXControl {
public:
    explicit FXScrollbar(platform::Component* AOwner);
    ~FXScrollbar() override;

    // FXControl
    bool IsContainer() override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    // This is the colour set's background, not the track's: the track has its own stored colour,
    // FBackgroundColor, which TrackColor() returns. The two may differ, so don't swap one for the
    // other.
    TColor Background() override { return FDrawColors->BackGround(); }

    FXOrientation Orientation() const noexcept { return FOrientation; }
    void SetOrientation(FXOrientation Value);
    std::int64_t Position() const noexcept { return FPosition; }
    void SetPosition(std::int64_t Value);
    std::int64_t Min() const noexcept { return FMin; }
    void SetMin(std::int64_t Value);
    std::int64_t Max() const noexcept { return FMax; }
    void SetMax(std::int64_t Value);
    int SmallChange() const noexcept { return FSmallChange; }
    // Only stores the step; nothing is laid out or repainted for it.
    void SetSmallChange(int Value) noexcept { FSmallChange = Value; }
    int PageSize() const noexcept { return FPageSize; }
    void SetPageSize(int Value);
    int CustomScrollbarSize() const noexcept { return FCustomScrollbarSize; }
    void SetCustomScrollbarSize(int Value);
    bool EnableButtons() const noexcept { return FEnableButtons; }
    void SetEnableButtons(bool Value);
    bool AutoMinimise() const noexcept { return FAutoMinimise; }
    void SetAutoMinimise(bool Value);
    bool Minimised() const noexcept { return FMinimised; }
    void SetMinimised(bool Value);
    bool PreferLeftSide() const noexcept { return FPreferLeftSide; }
    void SetPreferLeftSide(bool Value);
    bool Animation() const noexcept { return FAnimation; }
    void SetAnimation(bool Value) noexcept { FAnimation = Value; }
    // The set belongs to the scroll bar, so the reference must not be kept beyond the control's
    // life.
    FXCompleteColorSets& CustomColors() noexcept { return *FCustomColors; }

    platform::NotifyEvent OnChange;

    double GetPercentage() const { return GetPercentageCustom(FPosition); }
    double GetPercentageCustom(std::int64_t Value) const;

    // Read-outs for the gallery and tests.
    RECT Slider() const noexcept { return SliderRect; }
    RECT StartButton() const noexcept { return Button1; }
    RECT EndButton() const noexcept { return Button2; }
    TColor TrackColor() const noexcept { return FBackgroundColor; }
    int FadePosition() const noexcept { return FAnimPos; }
    bool Dragging() const noexcept { return FPressInitiated; }
    // One tick of the fade and of the arrow repeater, as their timers run them.
    void FadeTick();
    void RepeatTick();

protected:
    void DescribeAccessible(platform::AccessibleDescription& d) const override;
    void UpdateRects();
    void UpdateColors();
    void PaintBuffer() override;
    void ScaleChanged(float Scaling) override;
    void InteractionStateChanged(FXControlState AState) override;
    void BoundsChanged(bool SizeChanged) override;
    void KeyPress(wchar_t& Key) override;
    void MouseMove(platform::ShiftState Shift, int X, int Y) override;
    void MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;
    void MouseUp(platform::MouseButton Button, platform::ShiftState Shift, int X, int Y) override;

private:
    void ApplyMinimised(bool Value, bool Animate);
    void UpdateContains(int X, int Y);
    // Delta is 64-bit like the position, so a step is not narrowed to int on a very long range.
    void Step(std::int64_t Delta);
    void DrawArrows(platform::Canvas& Canvas);

    RECT DrawRect{}, SliderRect{}, Button1{}, Button2{};
    int FRoundness = 0;
    int FScrollBarHeight = 0;
    int FSliderSpacing = 3;
    std::unique_ptr<platform::Timer> FRepeater;
    TColor FBackgroundColor = 0;
    int FSliderSize = 0;
    int FAnimPos = 255;
    std::unique_ptr<platform::Timer> FAnim;
    bool FPressInitiated = false;
    // Members are destroyed in reverse order, so this set and FCustomColors go before the two
    // timers declared above. No tick may use the colours once destruction has begun.
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    bool Contains1 = false, Contains2 = false;

    FXOrientation FOrientation = FXOrientation::Vertical;
    // The bar starts at the low end of a range of 0 to 100.
    std::int64_t FPosition = 0, FMin = 0, FMax = 100;
    int FSmallChange = 1;
    int FPageSize = 1;
    int FCustomScrollbarSize = 0;
    bool FEnableButtons = true;
    bool FAutoMinimise = true;
    bool FMinimised = false;
    bool FPreferLeftSide = false;
    bool FAnimation = true;
    std::unique_ptr<FXCompleteColorSets> FCustomColors;
};

} // namespace orva
