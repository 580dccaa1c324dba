#pragma once
// What a control asks of the menu it opens on a right click; the popup menu implements it. The
// controls know the menu only through it, so that they do not depend on the menu's unit, whose
// glass is a control itself.
#include <windows.h>

#include "base/Liveness.h"

namespace orva {

class FXContextMenu {
public:
    // Opens the menu at a point of the screen.
    virtual void PopupAtPoint(POINT ScreenPoint) = 0;
    // Revoked when the menu goes: a control refers to its menu without owning it.
    virtual base::LiveToken LifeToken() = 0;

protected:
    ~FXContextMenu() = default;
};

} // namespace orva
