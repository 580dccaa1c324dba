#pragma once
// A COM interface pointer that releases what it holds, and COM initialisation undone at scope end.
#include <objbase.h>
#include <utility>

namespace base {

template <typename T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    explicit ComPtr(T* p) noexcept : p_(p) {}
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != &o) reset(std::exchange(o.p_, nullptr));
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    void reset(T* p = nullptr) noexcept {
        if (T* old = std::exchange(p_, p)) old->Release();
    }
    // For the out parameter of CoCreateInstance and QueryInterface.
    void** put() noexcept { reset(); return reinterpret_cast<void**>(&p_); }

private:
    T* p_ = nullptr;
};

// Initialises COM on this thread for the scope; uninitialises only when this call initialised it
// (a thread already in another apartment keeps it).
class ComScope {
public:
    explicit ComScope(DWORD model = COINIT_APARTMENTTHREADED) noexcept
        : initialised_(SUCCEEDED(::CoInitializeEx(nullptr, model))) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() { if (initialised_) ::CoUninitialize(); }

private:
    bool initialised_;
};

} // namespace base
