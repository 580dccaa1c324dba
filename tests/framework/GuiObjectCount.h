#pragma once
// The process's GDI objects and windows, for the tests that create and destroy controls by the
// thousand. GetGuiResources answers on Windows; Wine's answers 0, so there the GDI handle table
// is probed (Wine takes a handle with a zero high word as "any generation") and the windows are
// enumerated (top-level, child and message-only ones: every USER object these controls make).
#include <windows.h>
#include <initializer_list>

namespace uitest {

struct GuiCounts {
    DWORD Gdi = 0, User = 0;
};

namespace detail {
inline void CountChildren(HWND parent, DWORD& n) {
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        ++n;
        CountChildren(c, n);
    }
}

inline DWORD CountWindows() {
    DWORD n = 0;
    const DWORD self = ::GetCurrentProcessId();
    auto own = [self](HWND w) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(w, &pid);
        return pid == self;
    };
    for (HWND top : {::GetDesktopWindow(), HWND_MESSAGE}) {
        for (HWND w = ::FindWindowExW(top, nullptr, nullptr, nullptr); w; w = ::FindWindowExW(top, w, nullptr, nullptr)) {
            if (!own(w)) continue;
            ++n;
            CountChildren(w, n);
        }
    }
    return n;
}

inline DWORD ProbeGdiHandles() {
    DWORD n = 0;
    for (ULONG_PTR v = 1; v < 0x10000; ++v)
        if (::GetObjectType(reinterpret_cast<HGDIOBJ>(v)) != 0) ++n;
    return n;
}
} // namespace detail

inline GuiCounts CountGuiObjects() {
    GuiCounts c;
    c.Gdi = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    c.User = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    if (c.Gdi == 0) c.Gdi = detail::ProbeGdiHandles();
    if (c.User == 0) c.User = detail::CountWindows();
    return c;
}

} // namespace uitest
