/*
 * Copies pixels from a window or the desktop into a 24-bit Bitmap; both capture functions get a
 * device context and hand it to CopyFromDc, which sizes the target and empties it on failure.
 */
#include "platform/ScreenCapture.h"
#include "base/UniqueHandle.h"

namespace platform {

namespace {
bool CopyFromDc(HDC source, int x, int y, int width, int height, Bitmap& into) {
    into.SetPixelFormat(PixelFormat::Bits24);
    into.SetSize(width, height);
    // A zero-sized area ends here too, because the bitmap is then empty.
    if (!source || into.Empty()) {
        into.SetSize(0, 0);
        return false;
    }
    // CAPTUREBLT also takes layered windows lying over the source.
    if (!::BitBlt(into.Dc(), 0, 0, width, height, source, x, y, SRCCOPY | CAPTUREBLT)) {
        into.SetSize(0, 0);
        return false;
    }
    return true;
}
} // namespace

RECT VirtualScreenRect() {
    // With a 1920-wide monitor left of a 2560-wide primary, x is -1920 and the right edge -1920 +
    // 4480 = 2560.
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{x, y, x + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), y + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool CaptureWindowByTitle(const std::wstring& title, Bitmap& into) {
    HWND window = ::FindWindowW(nullptr, title.c_str());
    RECT r{};
    if (!window || !::GetWindowRect(window, &r)) {
        into.SetSize(0, 0);
        return false;
    }
    base::WindowDc dc(window);
    return CopyFromDc(dc.get(), 0, 0, r.right - r.left, r.bottom - r.top, into);
}

bool CaptureScreen(const RECT& area, Bitmap& into) {
    base::WindowDc screen(nullptr);
    return CopyFromDc(screen.get(), area.left, area.top, area.right - area.left, area.bottom - area.top, into);
}

} // namespace platform
