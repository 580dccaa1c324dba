#pragma once
// The plain container of the program windows: a platform panel without bevels that can paint
// itself in the system's accent colour.
#include "legacy-visual/Components.h"
#include "platform/Panel.h"

namespace tav {

class CPanel : public platform::Panel {
public:
    explicit CPanel(platform::Component* AOwner);
    ~CPanel() override;

    CAccentColor UseAccentColor() const noexcept { return FAccent; }
    void SetUseAccentColor(CAccentColor Value);

    // Also takes the accent colour of its kind again.
    void Invalidate() override;

private:
    CAccentColor FAccent = CAccentColor::None;
};

} // namespace tav
