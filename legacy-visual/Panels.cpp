#include "legacy-visual/Panels.h"

namespace tav {

CPanel::CPanel(platform::Component* AOwner) : platform::Panel(AOwner) {
    SetBevelKind(platform::BevelKind::None);
    SetBevelOuter(platform::BevelCut::None);
    SetUseAccentColor(CAccentColor::None);
}

CPanel::~CPanel() { MarkDestroying(); }

void CPanel::SetUseAccentColor(CAccentColor Value) {
    FAccent = Value;
    if (FAccent != CAccentColor::None) SetParentColor(false);
    Invalidate();
}

void CPanel::Invalidate() {
    platform::Panel::Invalidate();
    // Setting the same colour again does not invalidate, so this ends after one round.
    if (FAccent != CAccentColor::None) SetColor(GetAccentColor(FAccent));
}

} // namespace tav
