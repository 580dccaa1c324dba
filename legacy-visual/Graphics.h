#pragma once
// How the older library lays a graphic out in a rectangle.
#include <windows.h>
#include <vector>

namespace tav {

enum class TDrawMode { Fill, Fit, Stretch, Center, CenterFill, Center3Fill, CenterFit, Normal, Tile };

// The rectangles a GW x GH graphic is drawn into inside R (origin 0, 0); just R for an empty
// graphic.
std::vector<RECT> DrawModeRects(const RECT& R, int GW, int GH, TDrawMode Mode);

} // namespace tav
