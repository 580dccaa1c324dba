#pragma once
// The framework's integer animation (see IntAnimation.h for how to use it); it adds Running,
// EndValue and Percent to the utility library's.
#include "animation/AnimCollection.h"
#include "animation/IntAnimation.h"

namespace orva {

using tav::TAniDoneProc;
using tav::TAniFunction;
using tav::TAniFunctionKind;
using tav::TAniKind;
using tav::TAniSyncProc;
using enum tav::TAniKind;
using enum tav::TAniFunctionKind;

class TIntAni : public tav::IntAniEngine {
public:
    using IntAniEngine::IntAniEngine;

    // Started and not yet finished.
    bool Running() const noexcept { return Started() && !Finished(); }
    std::int32_t EndValue() const noexcept {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(StartValue()) +
                                         static_cast<std::uint32_t>(DeltaValue()));
    }
    void SetEndValue(std::int32_t value) noexcept {
        SetDeltaValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(value) -
                                                static_cast<std::uint32_t>(StartValue())));
    }
    // Progress of the latest step.
    double Percent() const noexcept { return FPercent; }
};

} // namespace orva
