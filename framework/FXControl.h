#pragma once
// The interface through which theme changes travel: every themed form and control implements
// it. Find it on any object with dynamic_cast<orva::FXControl*>; objects that do not implement
// it are skipped.
#include "framework/Types.h"

namespace orva {

class FXControl {
public:
    virtual ~FXControl() = default;
    // True when the object holds children that must be updated with it (forms, panels).
    virtual bool IsContainer() = 0;
    // Re-resolve colours, recompute layout, repaint; a container passes the call on to its
    // children when UpdateChildren is true.
    virtual void UpdateTheme(bool UpdateChildren) = 0;
    // The colour the object paints its background with.
    virtual TColor Background() = 0;
};

} // namespace orva
