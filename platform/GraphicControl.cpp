/*
 * Lends the parent's device context to the canvas only while Paint runs.
 */
#include "platform/GraphicControl.h"

namespace platform {

GraphicControl::GraphicControl(Component* owner) : Control(owner) {}

void GraphicControl::PaintOn(HDC dc) {
    canvas_.Bind(dc);
    Paint();
    canvas_.Unbind();
}

} // namespace platform
