/*
 * Draws a progress bar that either shows a percentage, gliding to a new value, or runs a segment
 * across its width when no amount is known. Changes of value, kind or height go through
 * UpdateRects, which turns the state into rectangles, and PaintBuffer fills these with the colours
 * UpdateColors chose. Both animations advance in steps run on the main thread, so they share their
 * fields with painting without a lock. Each animation has its own guard, and revoking it ends that
 * animation's worker.
 */
#include "framework/Progress.h"

#include <oleacc.h>
#include "framework/Drawing.h"
#include "framework/ThemeManager.h"
#include "base/Thread.h"
#include <windows.h>
#include <cmath>

namespace orva {

// A lowest-priority worker that sleeps about 10 ms between steps and runs each step on the main
// thread, ending when a step says so or its guard is revoked. It frees itself.
class FXProgress::Ticker : public base::Thread {
public:
    explicit Ticker(std::function<bool()> step) : FStep(std::move(step)) {}

protected:
    void Execute() override {
        while (!Terminated()) {
            bool more = false;
            // The call has to wait for the step to finish: more is a local captured by reference
            // and read right afterwards. A false result means the step was dropped, so the loop
            // ends as well.
            if (!Synchronize([this, &more] { more = FStep(); }) || !more) return;
            ::Sleep(10);
        }
    }

private:
    std::function<bool()> FStep;
};

FXProgress::FXProgress(platform::Component* AOwner)
    : FXWindowsControl(AOwner),
      FDrawColors(std::make_unique<FXCompleteColorSet>()),
      FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FOtherColors(std::make_unique<FXColorSet>()),
      FCustomOtherColors(std::make_unique<FXColorSets>(this, false)) {
    FAutoFocusLine = true;
    SetTabStop(false);
    SetBounds(Left(), Top(), 200, 20);
    UpdateRects();
    UpdateColors();
}

FXProgress::~FXProgress() {
    // The step functions of both workers capture this, so both guards are revoked before the
    // members are destroyed. A worker that is still sleeping then finds its next step dropped
    // instead of running it on a dead bar.
    MarkDestroying();
    FProgressPos = 25;
    FGlideLife.Revoke();
    FThreadActive = false;
    FIndeterminateLife.Revoke();
}

void FXProgress::SetValue(float Value) {
    if (Value == FValue) return;
    const float old = FValue;
    FValue = Value;
    // Sent after FValue is stored, because DescribeAccessible answers from that field.
    NotifyAccessibleEvent(EVENT_OBJECT_VALUECHANGE);
    if (FAnimations && !IsReading()) StartGlide(old, Value);
    UpdateRects();
    Invalidate();
}

void FXProgress::SetProgressKind(FXProgressKind Value) {
    if (Value == FProgressKind) return;
    FProgressKind = Value;
    SwitchIndeterminate(Value == FXProgressKind::Intermediate);
    UpdateRects();
    Invalidate();
}

void FXProgress::SetProgressHeight(int Value) {
    if (Value == FProgressHeight) return;
    FProgressHeight = Value;
    UpdateRects();
    Invalidate();
}

void FXProgress::SetProgressLineHeight(int Value) {
    if (Value == FProgressLineHeight) return;
    FProgressLineHeight = Value;
    UpdateRects();
    Invalidate();
}

void FXProgress::Reset() {
    UpdateRects();
    Invalidate();
}

void FXProgress::UpdateTheme(bool) {
    UpdateColors();
    UpdateRects();
    Invalidate();
}

void FXProgress::ParentChanged() {
    FXWindowsControl::ParentChanged();
    // The bar's background is its new parent's surface.
    if (!Parent()) return;
    UpdateColors();
    Invalidate();
}

void FXProgress::Resize() {
    UpdateRects();
    FXWindowsControl::Resize();
}

void FXProgress::StartGlide(float From, float Position) {
    if (FGlideRunning) return; // the running glide picks the new value up after its step
    // Without a main thread to take the steps there is nothing to glide with: jump.
    if (!base::SyncQueue::Main()) return;
    FGlideFrom = From;
    FGlidePosition = Position;
    // FValueAdd is the distance from the new value back to what is shown. Going from 20 to 70 it
    // starts at -50, so the UpdateRects call that follows in SetValue still draws 20 although
    // FValue is already 70.
    FValueAdd = FValueAddMax = From - Position;
    FProgressPos = 0;
    FGlideRunning = true;
    FGlideLife.Renew();
    bool first = true;
    StartTicker(FGlideLife.Token(), [this, first]() mutable {
        if (first) {
            first = false;
            GlideAdvance();
            return true;
        }
        return GlideNext();
    });
}

void FXProgress::GlideAdvance() {
    // The distance shrinks linearly over 25 steps. With FValueAddMax at -50, position 0 gives -50,
    // position 1 gives -48 and position 24 gives -2; GlideNext then sets it to 0 and the bar rests
    // on FValue.
    FValueAdd = (25 - FProgressPos) / 25.0f * FValueAddMax;
    UpdateRects();
    Invalidate();
    ++FProgressPos;
}

bool FXProgress::GlideNext() {
    if (FGlidePosition != FValue) {
        // Changed again during the glide: glide on from the previous target.
        FGlideFrom = FGlidePosition;
        FGlidePosition = FValue;
        FValueAdd = FValueAddMax = FGlideFrom - FGlidePosition;
        FProgressPos = 0;
    }
    if (FProgressPos < 25) {
        GlideAdvance();
        return true;
    }
    FValueAdd = 0;
    FGlideRunning = false;
    UpdateRects();
    Invalidate();
    return false;
}

void FXProgress::SwitchIndeterminate(bool Active) {
    if (Active) {
        if (FThreadActive) return;
        FThreadActive = true;
        FOffset = 0;
        if (IsDesigning()) {
            // No worker at design time: the segment stands still at full width.
            FIndeterminateLife.Revoke();
            FInterSize = platform::Width(FDrawRect);
            return;
        }
        // The guard is renewed before its token is taken, since stopping the animation revoked it
        // and a revoked token would end the new worker at its first step.
        FIndeterminateLife.Renew();
        StartTicker(FIndeterminateLife.Token(), [this] { return IndeterminateStep(); });
        return;
    }
    FThreadActive = false;
    // The worker's next step is dropped and it ends; it never waits for the bar.
    FIndeterminateLife.Revoke();
}

bool FXProgress::IndeterminateStep() {
    if (!FThreadActive) return false;
    const int W = platform::Width(FDrawRect);
    // The segment alternates between two passes. At a width of 300, state 0 moves 10 pixels a step
    // with a segment of 100, and state 1 moves 15 with a segment of 137. On reaching 300 the state
    // flips first, so that the size is the next pass's and the offset, here -137, puts the new
    // segment just outside the left edge.
    FOffset += FLengthState == 0 ? W / 30 : W / 20;
    const bool wrap = FOffset >= W;
    if (wrap) FLengthState = 1 - FLengthState;
    FInterSize = static_cast<int>(std::ceil(FLengthState == 0 ? W / 3.0 : W / 2.2));
    if (wrap) FOffset = -FInterSize;
    UpdateRects();
    Invalidate();
    return true;
}

void FXProgress::StartTicker(base::LiveToken guard, std::function<bool()> step) {
    auto* ticker = new Ticker(std::move(step));
    // Checked on the main thread right before each step, where the bar revokes it.
    ticker->SetGuard(std::move(guard));
    ticker->SetPriority(base::ThreadPriority::Lowest);
    ticker->SetFreeOnFinish(true);
    // Everything is set before the start, because the thread frees itself when it finishes and the
    // pointer may be dangling from here on.
    ticker->Start();
}

void FXProgress::UpdateColors() {
    const bool dark = ThemeManager->DarkTheme();
    if (FCustomColors->Enabled()) {
        FDrawColors->LoadFrom(*FCustomColors, dark);
    } else {
        FDrawColors->LoadFrom(*ThemeManager->SystemColorSet, dark);
        FDrawColors->SetBackGroundInterior(dark ? 0xFBFBFB : 0x2B2B2B);
        // Must follow LoadFrom, which fills in the theme's own background that is passed here and
        // would otherwise overwrite the parent's colour.
        FDrawColors->SetBackGround(GetParentBackgroundColor(FDrawColors->BackGround()));
    }
    if (FCustomOtherColors->Enabled()) {
        FOtherColors->LoadFrom(*FCustomOtherColors, dark);
    } else {
        // In this set the background is the fill of the Error kind and the foreground that of the
        // Paused kind, as PaintBuffer picks them.
        FOtherColors->SetBackGround(dark ? 0xA499FF : 0x1C2BC4);
        FOtherColors->SetForeGround(dark ? 0x00E1FC : 0x005D9D);
    }
    // Disabled, only the foreground changes: the bar keeps its surface and colours.
    if (!Enabled()) FDrawColors->SetForeGround(ThemeManager->DisabledTextColor());
}

void FXProgress::UpdateRects() {
    FDrawRect = FFilledRect = FLineRect = ClientRect();
    const int h = platform::Height(FDrawRect);

    FFilledRect.bottom = FFilledRect.top + FProgressHeight;
    FFilledRect.right -= 1;
    FFilledRect = platform::Offset(FFilledRect, 0, (h - FProgressHeight) / 2);
    const int full = platform::Width(FFilledRect);
    // The shown amount is the value plus the rest of the glide: 70 with -50 left is 20 percent,
    // which on a full width of 199 gives 39.8, rounded to 40 pixels.
    FFilledRect.right = FFilledRect.left + static_cast<int>(std::nearbyint((FValue + FValueAdd) / 100.0 * full));

    FLineRect.bottom = FLineRect.top + FProgressLineHeight;
    FLineRect.right -= 1;
    FLineRect = platform::Offset(FLineRect, 0, (h - FProgressLineHeight) / 2);

    if (FProgressKind == FXProgressKind::Intermediate) {
        // The width derived from the value is replaced here, so only the offset and the segment
        // size count for this kind.
        FFilledRect = platform::Offset(FFilledRect, FOffset, 0);
        FFilledRect.right = FFilledRect.left + FInterSize;
    }
}

void FXProgress::PaintBuffer() {
    SetColor(FDrawColors->BackGround());
    FillBufferBackground();
    if (FProgressKind != FXProgressKind::Intermediate) {
        auto track = NewGPSolidBrush(ToFXColor(ColorToRGB(FDrawColors->BackGroundInterior()), 255));
        GPDrawRoundedRect(Buffer(), MakeRoundedRect(FLineRect, platform::Height(FLineRect)), track.get(), nullptr);
    }
    TColor fill = FDrawColors->Accent();
    if (FProgressKind == FXProgressKind::Paused) fill = FOtherColors->ForeGround();
    else if (FProgressKind == FXProgressKind::Error) fill = FOtherColors->BackGround();
    if (platform::Width(FFilledRect) > 0) {
        auto bar = NewGPSolidBrush(ToFXColor(ColorToRGB(fill), 255));
        GPDrawRoundedRect(Buffer(), MakeRoundedRect(FFilledRect, platform::Height(FFilledRect)), bar.get(), nullptr);
    }
    FXWindowsControl::PaintBuffer();
}

void FXProgress::ScaleChanged(float Scaling) {
    FXWindowsControl::ScaleChanged(Scaling);
    // Scaling multiplies the current heights, so it is a factor relative to the last scale: 1.5
    // turns 3 into 5. The fields are written directly so that the rectangles are worked out once,
    // from both new heights.
    FProgressHeight = static_cast<int>(std::lround(FProgressHeight * Scaling));
    FProgressLineHeight = static_cast<int>(std::lround(FProgressLineHeight * Scaling));
    UpdateRects();
}

// What a screen reader is told.

void FXProgress::DescribeAccessible(platform::AccessibleDescription& d) const {
    d.Role = ROLE_SYSTEM_PROGRESSBAR;
    d.State |= STATE_SYSTEM_READONLY;
    // Reports the target value, not the gliding one, rounded to a whole number: 42.6 reads as 43%.
    d.Value = std::to_wstring(static_cast<int>(std::lround(FValue))) + L"%";
}

} // namespace orva
