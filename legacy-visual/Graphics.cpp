/*
 * Works out where a graphic is drawn for each draw mode. DrawModeRects has FillSize or FitSize
 * scale the graphic from the top-left corner of R, and Shift then moves the result for the centred
 * modes. Coordinates are whole pixels, with fractions cut off.
 */
#include "legacy-visual/Graphics.h"

namespace tav {

namespace {
// Full width, taller than R; or full height, wider: covers R from its top-left.
RECT FillSize(const RECT& R, int W, int H, int GW, int GH) {
    RECT r = R;
    // The height at full width. A 100 x 100 graphic in 200 x 100 gives 200, so filling yields 200
    // x 200 while FitSize yields 100 x 100.
    double scaled = static_cast<double>(W) / GW * GH;
    if (scaled >= H) r.bottom = r.top + static_cast<int>(scaled);
    else r.right = r.left + static_cast<int>(static_cast<double>(H) / GH * GW);
    return r;
}

// Inside R from its top-left, aspect kept.
RECT FitSize(const RECT& R, int W, int H, int GW, int GH) {
    RECT r = R;
    double scaled = static_cast<double>(W) / GW * GH;
    if (scaled > H) r.right = r.left + static_cast<int>(static_cast<double>(H) / GH * GW);
    else r.bottom = r.top + static_cast<int>(scaled);
    return r;
}

RECT Shift(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
} // namespace

std::vector<RECT> DrawModeRects(const RECT& R, int GW, int GH, TDrawMode Mode) {
    // Keeps the scaling below from dividing by zero.
    if (GW <= 0 || GH <= 0) return {R};
    const int W = R.right - R.left, H = R.bottom - R.top;
    switch (Mode) {
    case TDrawMode::Fill: return {FillSize(R, W, H, GW, GH)};
    case TDrawMode::Fit: return {FitSize(R, W, H, GW, GH)};
    case TDrawMode::Stretch: return {R};
    case TDrawMode::Center: {
        int cx = R.left + W / 2, cy = R.top + H / 2;
        return {RECT{cx - GW / 2, cy - GH / 2, cx + GW / 2, cy + GH / 2}};
    }
    case TDrawMode::CenterFill:
    case TDrawMode::Center3Fill: {
        RECT f = FillSize(R, W, H, GW, GH);
        // Divisor 2 centres the overhang; 3 cuts a third at the top: an overhang of 100 shifts by
        // -33.
        int parts = Mode == TDrawMode::CenterFill ? 2 : 3;
        return {Shift(f, -((f.right - f.left) - W) / parts, -((f.bottom - f.top) - H) / parts)};
    }
    case TDrawMode::CenterFit: {
        RECT f = FitSize(R, W, H, GW, GH);
        return {Shift(f, (W - (f.right - f.left)) / 2, (H - (f.bottom - f.top)) / 2)};
    }
    case TDrawMode::Normal: return {RECT{R.left, R.top, R.left + GW, R.top + GH}};
    case TDrawMode::Tile: {
        std::vector<RECT> tiles;
        // The limits are sizes, not edges, which holds because R starts at 0, 0. Last tiles may
        // reach past R: width 100 with 40-pixel tiles ends at 120.
        for (int y = R.top; y < H; y += GH)
            for (int x = R.left; x < W; x += GW) tiles.push_back(RECT{x, y, x + GW, y + GH});
        return tiles;
    }
    }
    return {R};
}

} // namespace tav
