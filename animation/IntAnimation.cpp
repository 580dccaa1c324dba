#include "animation/IntAnimation.h"

#include <cmath>

#include "animation/AnimCollection.h"

namespace tav {

namespace {

using Curve = float (*)(float);
using C = TIntAniCollection;

// Rows follow TAniFunctionKind, columns TAniKind.
constexpr Curve kCurves[][3] = {
    {C::Linear, C::Linear, C::Linear},
    {C::Quadratic_In, C::Quadratic_Out, C::Quadratic_InOut},
    {C::Cubic_In, C::Cubic_Out, C::Cubic_InOut},
    {C::Quartic_In, C::Quartic_Out, C::Quartic_InOut},
    {C::Quintic_In, C::Quintic_Out, C::Quintic_InOut},
    {C::Back_In, C::Back_Out, C::Back_InOut},
    {C::Bounce_In, C::Bounce_Out, C::Bounce_InOut},
    {C::Expo_In, C::Expo_Out, C::Expo_InOut},
    {C::Sine_In, C::Sine_Out, C::Sine_InOut},
    {C::Circle_In, C::Circle_Out, C::Circle_InOut},
};

// start + round(eased * delta), ties to even; false when the product is no number or beyond
// any integer (the Circle curves past P = 1), where the animation cannot go on.
bool StepValue(float eased, std::int32_t start, std::int32_t delta, std::int32_t& value) {
    const double scaled = std::nearbyint(static_cast<double>(eased) * delta);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) return false;
    // Like the integer it stands for, the sum wraps instead of failing.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(
        static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled) + start)));
    return true;
}

} // namespace

IntAniEngine::IntAniEngine() { UpdateFunction(); }

IntAniEngine::IntAniEngine(bool FreeOnFinish, TAniKind aAniKind, TAniFunctionKind aAniFunctionKind,
                           std::int32_t aStartValue, std::int32_t aDeltaValue,
                           TAniSyncProc aSyncProc, TAniDoneProc aDoneProc)
    : FOnSync(std::move(aSyncProc)),
      FOnDone(std::move(aDoneProc)),
      FAniKind(aAniKind),
      FAniFunctionKind(aAniFunctionKind),
      FStartValue(aStartValue),
      FDeltaValue(aDeltaValue) {
    SetFreeOnFinish(FreeOnFinish);
    UpdateFunction();
}

IntAniEngine::~IntAniEngine() { WaitFor(); }

bool IntAniEngine::UpdateFunction() {
    if (FAniKind > akInOut || FAniFunctionKind > afkCircle) return false;
    AniFunction = kCurves[FAniFunctionKind][FAniKind];
    return true;
}

void IntAniEngine::Pause(std::uint32_t milliseconds) { Sleep(milliseconds); }

bool IntAniEngine::Deliver(const std::function<void()>& callback) {
    // An owner that stops an animation may be waiting for it: not one more callback then,
    // also not one queued before the stop and served while the owner waits.
    if (Terminated()) return false;
    // A dropped call means the target is gone or the application is shutting down: nothing
    // can be shown any more.
    return Synchronize([&] {
               if (!Terminated()) callback();
           }) &&
           !Terminated();
}

void IntAniEngine::Execute() {
    if (!UpdateFunction()) return;
    const std::uint32_t duration = FDuration;
    const std::int32_t start = FStartValue;
    const std::int32_t delta = FDeltaValue;
    const std::uint8_t steps = FStep;

    if (FDelayStartTime > 0) Pause(FDelayStartTime);
    // Zero steps or a zero duration would divide by zero: such an animation has no values.
    if (steps == 0 || duration == 0) return;
    const auto stepTime =
        static_cast<std::uint32_t>(std::nearbyint(static_cast<double>(duration) / steps));

    const auto sync = [this] {
        if (FOnSync) FOnSync(CurrentValue);
    };
    for (unsigned i = 1; i <= steps; ++i) {
        const double p = static_cast<double>(i) * stepTime / duration;
        FPercent = p;
        std::int32_t value = 0;
        if (!StepValue(AniFunction(static_cast<float>(p)), start, delta, value)) return;
        CurrentValue = value;
        if (!Deliver(sync)) return;
        if (stepTime > 0) Pause(stepTime);
    }
    if (!Deliver(sync)) return;
    Deliver([this] {
        if (FOnDone) FOnDone();
    });
}

} // namespace tav
