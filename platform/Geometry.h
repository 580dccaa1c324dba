#pragma once
// Rectangle helpers over the Win32 RECT and POINT, in the framework's left/top/right/bottom terms.
#include <windows.h>

namespace platform {

inline RECT MakeRect(int left, int top, int right, int bottom) noexcept { return RECT{left, top, right, bottom}; }
inline RECT BoundsRect(int x, int y, int width, int height) noexcept { return RECT{x, y, x + width, y + height}; }
inline int Width(const RECT& r) noexcept { return r.right - r.left; }
inline int Height(const RECT& r) noexcept { return r.bottom - r.top; }
inline bool IsEmptyRect(const RECT& r) noexcept { return r.right <= r.left || r.bottom <= r.top; }
inline RECT Inset(RECT r, int dx, int dy) noexcept { return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy}; }
inline RECT Offset(RECT r, int dx, int dy) noexcept { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
inline bool Contains(const RECT& r, POINT p) noexcept {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
// The common part of two rectangles; false (and an empty result) when they do not overlap.
inline bool Intersect(const RECT& a, const RECT& b, RECT& out) noexcept {
    out = RECT{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
               a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (IsEmptyRect(out)) { out = RECT{}; return false; }
    return true;
}
inline bool Overlaps(const RECT& a, const RECT& b) noexcept { RECT r; return Intersect(a, b, r); }

} // namespace platform

inline bool operator==(const RECT& a, const RECT& b) noexcept {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
