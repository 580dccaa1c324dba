#pragma once
// The framework's thin progress bar: a rounded filled bar over a thinner track, showing a
// percentage, an endless sliding segment (Intermediate), or a paused or error colour. Value
// changes glide to the new value; the sliding segment moves on its own. Both are paced by
// lowest-priority worker threads whose steps run on the main thread, so layout and drawing
// happen only there, and a released bar is never reached by them.
#include "base/Liveness.h"
#include "framework/Colors.h"
#include "framework/Controls.h"
#include "framework/FXControl.h"
#include <functional>
#include <memory>

namespace orva {

class FXProgress : public FXWindowsControl, public FXControl {
public:
    explicit FXProgress(platform::Component* AOwner);
    ~FXProgress() override;

    FXCompleteColorSets& CustomColors() noexcept { return *FCustomColors; }
    // Background: the error colour; foreground: the paused colour.
    FXColorSets& CustomOtherColors() noexcept { return *FCustomOtherColors; }
    float Value() const noexcept { return FValue; }
    void SetValue(float Value);
    bool Animations() const noexcept { return FAnimations; }
    void SetAnimations(bool Value) noexcept { FAnimations = Value; }
    FXProgressKind ProgressKind() const noexcept { return FProgressKind; }
    void SetProgressKind(FXProgressKind Value);
    int ProgressHeight() const noexcept { return FProgressHeight; }
    void SetProgressHeight(int Value);
    int ProgressLineHeight() const noexcept { return FProgressLineHeight; }
    void SetProgressLineHeight(int Value);
    // Recomputes the rectangles from the current value and repaints.
    void Reset();

    bool IsContainer() override { return false; }
    void UpdateTheme(bool UpdateChildren) override;
    TColor Background() override { return FDrawColors->BackGround(); }

    // Layout and glide state, for the tests and the gallery.
    const RECT& FilledRect() const noexcept { return FFilledRect; }
    const RECT& LineRect() const noexcept { return FLineRect; }
    float ValueAdd() const noexcept { return FValueAdd; }
    bool Gliding() const noexcept { return FGlideRunning; }
    bool IndeterminateRunning() const noexcept { return FThreadActive && !FIndeterminateLife.Revoked(); }
    const FXCompleteColorSet& DrawColors() const noexcept { return *FDrawColors; }
    const FXColorSet& OtherColors() const noexcept { return *FOtherColors; }

protected:
    void DescribeAccessible(platform::AccessibleDescription& d) const override;
    void UpdateColors();
    void UpdateRects();
    void PaintBuffer() override;
    void ScaleChanged(float Scaling) override;
    void ParentChanged() override;
    void Resize() override;

private:
    class Ticker;

    void StartGlide(float From, float Position);
    void GlideAdvance();
    bool GlideNext();
    void SwitchIndeterminate(bool Active);
    bool IndeterminateStep();
    void StartTicker(base::LiveToken guard, std::function<bool()> step);

    RECT FDrawRect{}, FFilledRect{}, FLineRect{};
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    std::unique_ptr<FXCompleteColorSets> FCustomColors;
    std::unique_ptr<FXColorSet> FOtherColors;
    std::unique_ptr<FXColorSets> FCustomOtherColors;
    bool FAnimations = true;
    int FOffset = 0;
    int FInterSize = 0;
    int FLengthState = 0;
    // The glide's and the indeterminate segment's workers run while these are not revoked.
    base::Liveness FGlideLife;
    int FProgressPos = 0;
    base::Liveness FIndeterminateLife;
    bool FThreadActive = false;
    float FValue = 0, FValueAdd = 0, FValueAddMax = 0;
    float FGlideFrom = 0, FGlidePosition = 0;
    bool FGlideRunning = false;
    FXProgressKind FProgressKind = FXProgressKind::Normal;
    int FProgressHeight = 4;
    int FProgressLineHeight = 2;
};

} // namespace orva
