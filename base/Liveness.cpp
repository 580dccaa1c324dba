#include "base/Liveness.h"

namespace base {

LiveToken Liveness::Token() {
    // The flag is made on first use: most components never hand out a token.
    if (!flag_) flag_ = std::make_shared<std::atomic<bool>>(!revoked_);
    return LiveToken(flag_);
}

void Liveness::Revoke() noexcept {
    revoked_ = true;
    if (flag_) flag_->store(false);
}

void Liveness::Renew() noexcept {
    if (flag_) flag_->store(false);
    flag_.reset();
    revoked_ = false;
}

} // namespace base
