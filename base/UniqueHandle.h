#pragma once
// One move-only owner for every kind of Windows handle; a traits type names its
// invalid value and how it is released. No raw CloseHandle/DeleteObject elsewhere.
#include <windows.h>
#include <cstdint>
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

// A handle kind: its type, the function that releases it and the value that means "none"
// (a number, since INVALID_HANDLE_VALUE is not a constant a template can take). Also for handle
// kinds whose header not every unit includes: FunctionTraits<HINTERNET, &WinHttpCloseHandle>.
template <typename T, auto Close, std::intptr_t Invalid = 0>
struct FunctionTraits {
    using pointer = T;
    static pointer invalid() noexcept { return reinterpret_cast<pointer>(Invalid); }
    static void close(pointer h) noexcept { Close(h); }
};

inline constexpr std::intptr_t kInvalidHandleValue = -1; // INVALID_HANDLE_VALUE

using UniqueKernelHandle = UniqueHandle<FunctionTraits<HANDLE, &::CloseHandle>>;
using UniqueFile = UniqueHandle<FunctionTraits<HANDLE, &::CloseHandle, kInvalidHandleValue>>;
using UniqueFind = UniqueHandle<FunctionTraits<HANDLE, &::FindClose, kInvalidHandleValue>>;
using UniqueRegKey = UniqueHandle<FunctionTraits<HKEY, &::RegCloseKey>>;
using UniqueBitmap = UniqueHandle<FunctionTraits<HBITMAP, &::DeleteObject>>;
using UniqueFont = UniqueHandle<FunctionTraits<HFONT, &::DeleteObject>>;
using UniqueBrush = UniqueHandle<FunctionTraits<HBRUSH, &::DeleteObject>>;
using UniquePen = UniqueHandle<FunctionTraits<HPEN, &::DeleteObject>>;
using UniqueRegion = UniqueHandle<FunctionTraits<HRGN, &::DeleteObject>>;
using UniqueDc = UniqueHandle<FunctionTraits<HDC, &::DeleteDC>>;
using UniqueIcon = UniqueHandle<FunctionTraits<HICON, &::DestroyIcon>>;
using UniqueWindow = UniqueHandle<FunctionTraits<HWND, &::DestroyWindow>>;
using UniqueModule = UniqueHandle<FunctionTraits<HMODULE, &::FreeLibrary>>;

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
