#pragma once
// The integer animation engine: one integer runs from a start value by a delta over a duration
// on a thread of its own, along an easing curve, and every value is handed to the main thread.
// The two library names (tav::TIntAni in TavAnimations.h, orva::TIntAni in OrvaAnimations.h)
// are thin faces of this one class.
//
// Usage (on the main thread): create, set the values, curve and callbacks, then Start. Keep the
// object and delete it when done (deleting waits for the thread, serving its callbacks), or
// pass FreeOnFinish and forget it. An animation runs once. Callbacks run on the main thread,
// in order; the thread waits for each.
// Terminate stops it at the next step: no callback runs after it, so waiting for a stopped
// animation costs at most the callback in progress. A free-on-finish animation whose callbacks
// touch a control takes the control's token before Start: SetGuard(control->LifeToken());
// it then ends at its next step once the control dies, without touching it.
// No Windows header: this unit also builds in the host build.
#include <atomic>
#include <cstdint>
#include <functional>

#include "base/Thread.h"

namespace tav {

enum TAniKind : std::uint8_t { akIn, akOut, akInOut };
enum TAniFunctionKind : std::uint8_t {
    afkLinear,
    afkQuadratic,
    afkCubic,
    afkQuartic,
    afkQuintic,
    afkBack,
    afkBounce,
    afkExpo,
    afkSine,
    afkCircle
};

using TAniSyncProc = std::function<void(std::int32_t)>;
using TAniDoneProc = std::function<void()>;
using TAniFunction = std::function<float(float)>;

class IntAniEngine : public base::Thread {
public:
    IntAniEngine();
    IntAniEngine(bool FreeOnFinish, TAniKind aAniKind, TAniFunctionKind aAniFunctionKind,
                 std::int32_t aStartValue, std::int32_t aDeltaValue, TAniSyncProc aSyncProc,
                 TAniDoneProc aDoneProc);
    ~IntAniEngine() override;

    // Value of the latest step; read it on the main thread inside a callback.
    std::int32_t CurrentValue = 0;

    const TAniSyncProc& OnSync() const noexcept { return FOnSync; }
    void SetOnSync(TAniSyncProc value) { FOnSync = std::move(value); }
    const TAniDoneProc& OnDone() const noexcept { return FOnDone; }
    void SetOnDone(TAniDoneProc value) { FOnDone = std::move(value); }
    std::uint8_t Step() const noexcept { return FStep; }
    void SetStep(std::uint8_t value) noexcept { FStep = value; }
    TAniKind AniKind() const noexcept { return FAniKind; }
    void SetAniKind(TAniKind value) noexcept { FAniKind = value; }
    TAniFunctionKind AniFunctionKind() const noexcept { return FAniFunctionKind; }
    void SetAniFunctionKind(TAniFunctionKind value) noexcept { FAniFunctionKind = value; }
    std::uint32_t DelayStartTime() const noexcept { return FDelayStartTime; }
    void SetDelayStartTime(std::uint32_t value) noexcept { FDelayStartTime = value; }
    std::uint32_t Duration() const noexcept { return FDuration; }
    void SetDuration(std::uint32_t value) noexcept { FDuration = value; }
    std::int32_t StartValue() const noexcept { return FStartValue; }
    void SetStartValue(std::int32_t value) noexcept { FStartValue = value; }
    std::int32_t DeltaValue() const noexcept { return FDeltaValue; }
    void SetDeltaValue(std::int32_t value) noexcept { FDeltaValue = value; }

protected:
    void Execute() override;
    // Waits between steps (and before the first); never called for a zero wait. Terminate
    // cuts it short.
    virtual void Pause(std::uint32_t milliseconds);

    std::atomic<double> FPercent{0};

private:
    bool UpdateFunction();
    bool Deliver(const std::function<void()>& callback);

    std::uint8_t FStep = 25;
    TAniFunction AniFunction;
    TAniSyncProc FOnSync;
    TAniDoneProc FOnDone;
    TAniKind FAniKind = akIn;
    TAniFunctionKind FAniFunctionKind = afkLinear;
    std::uint32_t FDelayStartTime = 0;
    std::uint32_t FDuration = 400;
    std::int32_t FStartValue = 0;
    std::int32_t FDeltaValue = 0;
};

} // namespace tav
