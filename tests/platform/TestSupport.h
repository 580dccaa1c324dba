#pragma once
// What the UI tests of every library share: a bounded message loop and pixel counting.
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "platform/Bitmap.h"

namespace uitest {

// Runs the message loop until `done` holds or `limit` has passed: a guard against hanging, not a
// measurement. With a `done` that never holds it lets the loop run for `limit`.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        MSG m;
        while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&m);
            ::DispatchMessageW(&m);
        }
        if (done()) return true;
        ::Sleep(2);
    } while (std::chrono::steady_clock::now() < end);
    return done();
}

// Serves what is queued now and what it sets off at once.
inline void Pump() { PumpUntil([] { return false; }, std::chrono::milliseconds(10)); }

inline int Red(int c) { return c & 0xFF; }
inline int Green(int c) { return (c >> 8) & 0xFF; }
inline int Blue(int c) { return (c >> 16) & 0xFF; }

// How many pixels of the rectangle are within `tolerance` of the colour (0x00BBGGRR) in each channel.
inline int CountNear(const platform::Bitmap& bitmap, RECT r, int colour, int tolerance = 40) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const int p = bitmap.PixelColor(x, y);
            n += std::abs(Red(p) - Red(colour)) <= tolerance && std::abs(Green(p) - Green(colour)) <= tolerance &&
                 std::abs(Blue(p) - Blue(colour)) <= tolerance;
        }
    return n;
}

} // namespace uitest
