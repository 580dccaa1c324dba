#pragma once
// Monitor geometry.
#include <windows.h>

namespace platform {

// Bounds of the monitor that holds most of the window (the nearest one when none does).
RECT MonitorBoundsOf(HWND window);
// Bounds of the monitor at a screen point.
RECT MonitorBoundsAt(POINT p);
// The work area (without task bars) of the monitor at a screen point.
RECT WorkAreaAt(POINT p);
POINT CursorPos();
// Pixels per inch of the screen (96 at 100 %, 144 at 150 %).
int ScreenDpi();

} // namespace platform
