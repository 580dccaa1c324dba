#pragma once
// A message-driven timer: OnTimer runs on the thread that created the timer (the main thread),
// from its message loop, every Interval milliseconds while Enabled.
//
// Usage: platform::Timer t; t.OnTimer = [] { ... }; t.SetInterval(100); (enabled from the
// start; SetEnabled(false) stops it). Create and destroy it on the main thread. Each timer that
// ever ran has its own message-only window, so a tick already queued can never reach a destroyed
// timer.
#include <windows.h>

#include <functional>

#include "base/UniqueHandle.h"

namespace platform {

class Timer {
public:
    explicit Timer(unsigned interval = 1000, bool enabled = true);
    ~Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    unsigned Interval() const noexcept { return interval_; }
    void SetInterval(unsigned milliseconds);
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool value);

    std::function<void()> OnTimer;

private:
    static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
    void Restart();

    base::UniqueWindow window_;
    unsigned interval_;
    bool enabled_;
};

} // namespace platform
