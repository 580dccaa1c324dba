#pragma once
// A control without a window, painted on its parent's surface.
#include "platform/Control.h"

namespace platform {

class GraphicControl : public Control {
public:
    explicit GraphicControl(Component* owner);
    // The parent's surface while this control paints (bound to nothing otherwise).
    platform::Canvas& Canvas() noexcept { return canvas_; }
    // Paints on the parent's device context, already moved and clipped to this control.
    void PaintOn(HDC dc);

protected:
    virtual void Paint() {}

private:
    platform::Canvas canvas_;
};

} // namespace platform
