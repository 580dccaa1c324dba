#pragma once
// Whether the target of a pending main-thread call still lives.
//
// An owner keeps a Liveness and hands out LiveTokens; Revoke (also on destruction) makes every
// token answer false for good. Every platform::Component carries one (Component::LifeToken),
// revoked as soon as the component is marked as being destroyed.
// A control's free-on-finish animation whose callbacks touch the control:
//     ani->SetGuard(LifeToken()); ani->Start();   // callbacks never run once the control dies
// A guarded thread drops its synchronised calls once the token is revoked (Thread::SetGuard),
// and an animation then ends at its next step. Revoke and the check both happen on the main
// thread, so a call that starts running finds its target alive throughout.
// No Windows header: this unit also builds in the host build.
#include <atomic>
#include <memory>

namespace base {

class LiveToken {
public:
    // A default token guards nothing: it is always alive.
    LiveToken() = default;
    bool Alive() const noexcept { return !flag_ || flag_->load(); }

private:
    friend class Liveness;
    explicit LiveToken(std::shared_ptr<const std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<const std::atomic<bool>> flag_;
};

class Liveness {
public:
    Liveness() = default;
    ~Liveness() { Revoke(); }
    Liveness(const Liveness&) = delete;
    Liveness& operator=(const Liveness&) = delete;

    LiveToken Token();
    // Every token handed out so far answers false from now on; later tokens too.
    void Revoke() noexcept;
    bool Revoked() const noexcept { return revoked_; }
    // Revokes the tokens handed out so far; later tokens are alive again (a new generation,
    // for an owner that replaces one running animation by the next).
    void Renew() noexcept;

private:
    std::shared_ptr<std::atomic<bool>> flag_;
    bool revoked_ = false;
};

} // namespace base
