#include "framework/Colors.h"

#include <windows.h>

namespace orva {

TColor ColorToRGB(TColor Color) {
    if (Color >= 0) return Color;
    return static_cast<TColor>(::GetSysColor(Color & 0xFF) & 0x00FFFFFF);
}

} // namespace orva
