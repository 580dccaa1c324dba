/*
 * Ties the release of Win32 handles to scope. UniqueHandle keeps one raw value and leaves to its
 * traits both the test for "empty" and the call that frees it; moves, destruction and out
 * parameters all go through release() and reset(), so ownership changes in just those two places.
 * SelectGuard, PaintDc and WindowDc stand apart because their clean-up needs a second value, such
 * as the window or the object selected before. Declare a SelectGuard after the DC and the object
 * it selects, so that it is destroyed first and the object is no longer selected when it is
 * deleted.
 */
#pragma once
// One move-only owner for every kind of Windows handle; a traits type names its
// invalid value and how it is released. No raw CloseHandle/DeleteObject elsewhere.
#include <windows.h>
#include <utility>

namespace base {

template <typename Traits>
class UniqueHandle {
public:
    using pointer = typename Traits::pointer;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(pointer h) noexcept : h_(h) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& o) noexcept : h_(o.release()) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        // The source is emptied before reset() closes the handle held here, so two owners never
        // hold the same value.
        if (this != &o) reset(o.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    pointer get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != Traits::invalid(); }
    // Gives up ownership without closing: the caller must now free the returned handle.
    pointer release() noexcept { return std::exchange(h_, Traits::invalid()); }
    void reset(pointer h = Traits::invalid()) noexcept {
        // The new value is stored before the old one is closed. DestroyWindow, for one, runs the
        // window procedure during the call, and code reached from there must not find the dying
        // handle here.
        pointer old = std::exchange(h_, h);
        if (old != Traits::invalid()) Traits::close(old);
    }
    // For APIs that return a handle through an out parameter.
    pointer* put() noexcept { reset(); return &h_; }

private:
    pointer h_ = Traits::invalid();
};

struct KernelHandleTraits {
    using pointer = HANDLE;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { ::CloseHandle(h); }
};
struct FileHandleTraits {
    using pointer = HANDLE;
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null. Held under
    // KernelHandleTraits, a failed open would test as true and be passed to CloseHandle.
    static pointer invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(pointer h) noexcept { ::CloseHandle(h); }
};
struct FindHandleTraits {
    using pointer = HANDLE;
    static pointer invalid() noexcept { return INVALID_HANDLE_VALUE; }
    // Search handles from FindFirstFile need FindClose; CloseHandle does not fit them.
    static void close(pointer h) noexcept { ::FindClose(h); }
};
struct RegKeyTraits {
    using pointer = HKEY;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { ::RegCloseKey(h); }
};
template <typename T>
struct GdiObjectTraits {
    using pointer = T;
    static pointer invalid() noexcept { return nullptr; }
    // DeleteObject fails while the object is still selected into a DC, so deselect it first.
    static void close(pointer h) noexcept { ::DeleteObject(h); }
};
struct DcTraits {
    using pointer = HDC;
    static pointer invalid() noexcept { return nullptr; }
    // For DCs made by CreateCompatibleDC or CreateDC. One from GetDC must go back through
    // ReleaseDC, which WindowDc does.
    static void close(pointer h) noexcept { ::DeleteDC(h); }
};
struct IconTraits {
    using pointer = HICON;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { ::DestroyIcon(h); }
};
struct WindowTraits {
    using pointer = HWND;
    static pointer invalid() noexcept { return nullptr; }
    // DestroyWindow works only on the thread that created the window, so the owner must be reset
    // or destroyed there.
    static void close(pointer h) noexcept { ::DestroyWindow(h); }
};
struct ModuleTraits {
    using pointer = HMODULE;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { ::FreeLibrary(h); }
};

using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueFile = UniqueHandle<FileHandleTraits>;
using UniqueFind = UniqueHandle<FindHandleTraits>;
using UniqueRegKey = UniqueHandle<RegKeyTraits>;
using UniqueBitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using UniqueFont = UniqueHandle<GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueHandle<GdiObjectTraits<HPEN>>;
using UniqueRegion = UniqueHandle<GdiObjectTraits<HRGN>>;
using UniqueDc = UniqueHandle<DcTraits>;
using UniqueIcon = UniqueHandle<IconTraits>;
using UniqueWindow = UniqueHandle<WindowTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;

// Undoes a SelectObject when the scope ends.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ obj) noexcept : dc_(dc), old_(::SelectObject(dc, obj)) {}
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    // A null old_ means the selection failed and there is nothing to put back.
    ~SelectGuard() { if (old_) ::SelectObject(dc_, old_); }
private:
    HDC dc_;
    HGDIOBJ old_;
};

// BeginPaint/EndPaint as one object.
class PaintDc {
public:
    explicit PaintDc(HWND wnd) noexcept : wnd_(wnd) { dc_ = ::BeginPaint(wnd, &ps_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    // EndPaint needs the same PAINTSTRUCT that BeginPaint filled, which is why ps_ lives as long
    // as the object.
    ~PaintDc() { ::EndPaint(wnd_, &ps_); }
    HDC get() const noexcept { return dc_; }
    const PAINTSTRUCT& info() const noexcept { return ps_; }
private:
    HWND wnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// A window DC from GetDC, released with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND wnd) noexcept : wnd_(wnd), dc_(::GetDC(wnd)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    // ReleaseDC must get the window given to GetDC, null included, and run on the same thread.
    ~WindowDc() { if (dc_) ::ReleaseDC(wnd_, dc_); }
    HDC get() const noexcept { return dc_; }
private:
    HWND wnd_;
    HDC dc_;
};

} // namespace base

namespace base {

// A handle released by a function of the caller's choice, for handle kinds whose header not
// every unit includes: UniqueHandle<FunctionTraits<HINTERNET, &WinHttpCloseHandle>>.
template <typename T, auto Close>
struct FunctionTraits {
    using pointer = T;
    // Fits only handle kinds whose failure value is null.
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { Close(h); }
};

} // namespace base
