#pragma once
// The utility library's integer animation (see IntAnimation.h for how to use it).
#include "animation/AnimCollection.h"
#include "animation/IntAnimation.h"

namespace tav {

class TIntAni : public IntAniEngine {
public:
    using IntAniEngine::IntAniEngine;
};

} // namespace tav
