#pragma once
// Colours as 0x00BBGGRR; negative values name system colours, resolved on request.
#include <windows.h>

namespace platform {

// A reference to the system colour with the given COLOR_* index.
constexpr int SystemColor(int index) noexcept { return static_cast<int>(0x80000000u | static_cast<unsigned>(index)); }
inline int ColorToRGB(int color) noexcept {
    return color < 0 ? static_cast<int>(::GetSysColor(color & 0xFF)) : color;
}
inline COLORREF ToColorRef(int color) noexcept { return static_cast<COLORREF>(ColorToRGB(color)) & 0x00FFFFFF; }

// The window manager's accent value holds alpha, blue, green, red from the high byte down. The
// modulo drops an opaque alpha byte and leaves the colour in this layout; a partly transparent
// accent would leave a negative value, which reads as a system colour: keep its colour instead.
constexpr int ColorFromAccentValue(unsigned long stored) noexcept {
    const int color = static_cast<int>(static_cast<unsigned>(stored % 0xFF000000u));
    return color < 0 ? (color & 0x00FFFFFF) : color;
}

constexpr int clBlack = 0x000000;
constexpr int clWhite = 0xFFFFFF;

} // namespace platform
