#pragma once
// The vector-graphics layer: started once per process on first use.
#include <windows.h>
#include <gdiplus.h>

namespace platform {

void EnsureGdiPlus();

} // namespace platform
