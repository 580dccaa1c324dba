#pragma once
// Copies of what the desktop shows, for surfaces that imitate frosted glass.
#include "platform/Bitmap.h"
#include <string>

namespace platform {

// The rectangle spanning all monitors (its top-left is negative when a monitor lies left of or
// above the primary one).
RECT VirtualScreenRect();
// Copies the window whose title is exactly `title` (window rectangle, from its device context)
// into `into` as a 24-bit bitmap. Without such a window `into` becomes empty and false comes back.
bool CaptureWindowByTitle(const std::wstring& title, Bitmap& into);
// Copies `area` (screen coordinates) of the screen into `into` as a 24-bit bitmap; false (and an
// empty bitmap) when the screen cannot be read.
bool CaptureScreen(const RECT& area, Bitmap& into);

} // namespace platform
