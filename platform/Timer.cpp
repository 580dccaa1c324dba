#include "platform/Timer.h"

#include <stdexcept>

namespace platform {

namespace {

constexpr wchar_t kTimerWindowClass[] = L"TavTimerWindow";
constexpr UINT_PTR kTimerId = 1;

HINSTANCE ThisModule() { return ::GetModuleHandleW(nullptr); }

void RegisterTimerClass(WNDPROC proc) {
    static const bool registered = [proc] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = proc;
        wc.hInstance = ThisModule();
        wc.lpszClassName = kTimerWindowClass;
        return ::RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
}

} // namespace

Timer::Timer(unsigned interval, bool enabled) : interval_(interval), enabled_(enabled) { Restart(); }

void Timer::SetInterval(unsigned milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    Restart();
}

void Timer::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    Restart();
}

void Timer::Restart() {
    if (window_) ::KillTimer(window_.get(), kTimerId);
    if (!enabled_ || interval_ == 0) return;
    // The window comes with the first start: a window costs a round trip to the window
    // system, and most of a form's timers (a button's repeat, say) never run.
    if (!window_) {
        RegisterTimerClass(&Timer::WindowProc);
        window_.reset(::CreateWindowExW(0, kTimerWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        ThisModule(), nullptr));
        if (!window_) throw std::runtime_error("cannot create a timer window");
        ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ::SetTimer(window_.get(), kTimerId, interval_, nullptr);
}

LRESULT CALLBACK Timer::WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == WM_TIMER && wp == kTimerId) {
        auto* timer = reinterpret_cast<Timer*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
        if (timer && timer->enabled_ && timer->OnTimer) {
            try {
                timer->OnTimer();
            } catch (...) {
                // Nothing may leave a window procedure; a failing tick is skipped.
            }
        }
        return 0;
    }
    return ::DefWindowProcW(wnd, msg, wp, lp);
}

} // namespace platform
