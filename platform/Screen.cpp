/*
 * Looks up monitor rectangles, the pointer position and the system DPI through Win32, with
 * fallback values where a monitor or the DPI cannot be had.
 */
#include "platform/Screen.h"

namespace platform {

namespace {
MONITORINFO InfoOf(HMONITOR m) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    // Without monitor data the primary screen's size at origin 0,0 stands in for both rectangles,
    // so the work area then includes the task bar.
    if (!m || !::GetMonitorInfoW(m, &mi)) {
        mi.rcMonitor = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        mi.rcWork = mi.rcMonitor;
    }
    return mi;
}
} // namespace

RECT MonitorBoundsOf(HWND window) { return InfoOf(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)).rcMonitor; }
RECT MonitorBoundsAt(POINT p) { return InfoOf(::MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST)).rcMonitor; }
RECT WorkAreaAt(POINT p) { return InfoOf(::MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST)).rcWork; }

POINT CursorPos() {
    POINT p{};
    ::GetCursorPos(&p);
    return p;
}

int ScreenDpi() {
    const UINT dpi = ::GetDpiForSystem();
    return dpi ? static_cast<int>(dpi) : 96;
}

} // namespace platform
