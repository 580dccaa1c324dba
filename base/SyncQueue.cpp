/*
 * Hands calls from worker threads to the main thread through a list of pointers to entries on the
 * callers' stacks. Call queues an entry and sleeps until Serve or Close marks it done. One mutex
 * guards the list, the flags and the thread count, and one condition variable announces every
 * change; queued functions and the wake function run with the mutex released.
 */
#include "base/SyncQueue.h"

#include <atomic>
#include <utility>

namespace base {

namespace {
std::atomic<SyncQueue*> mainQueue{nullptr};
}

SyncQueue::SyncQueue(WakeFunction wake)
    : wake_(std::move(wake)), mainThread_(std::this_thread::get_id()) {}

SyncQueue::~SyncQueue() {
    Close();
    WaitForThreads();
    // Uninstalls this queue only if it is still the installed one; a failed exchange overwrites
    // self, hence the copy.
    SyncQueue* self = this;
    mainQueue.compare_exchange_strong(self, nullptr);
}

SyncQueue* SyncQueue::Main() noexcept { return mainQueue.load(); }

void SyncQueue::SetMain(SyncQueue* queue) noexcept { mainQueue.store(queue); }

bool SyncQueue::IsMainThread() const noexcept { return std::this_thread::get_id() == mainThread_; }

bool SyncQueue::Call(const std::function<void()>& fn) {
    if (IsMainThread()) {
        fn();
        return true;
    }
    PendingCall call{&fn, nullptr};
    {
        std::unique_lock lock(mutex_);
        if (closed_) return false;
        pending_.push_back(&call);
        // Reaches a main thread that sleeps in ServeUntil; the wake function is for one that does
        // not.
        changed_.notify_all();
        RequestWake(lock);
        // The entry lives on this stack: leave only once the main thread is done with it.
        changed_.wait(lock, [&] { return call.done; });
    }
    if (call.error) std::rethrow_exception(call.error);
    return !call.dropped;
}

void SyncQueue::RequestWake(std::unique_lock<std::mutex>& lock) {
    if (wakeRequested_ || !wake_) return;
    wakeRequested_ = true;
    lock.unlock();
    const bool delivered = wake_();
    lock.lock();
    if (!delivered) wakeRequested_ = false;
}

void SyncQueue::Serve() {
    for (;;) {
        PendingCall* call = nullptr;
        {
            std::lock_guard lock(mutex_);
            // Cleared under the lock that checks the list, so a call queued after the final check
            // asks for a new wake.
            wakeRequested_ = false;
            if (pending_.empty()) return;
            call = pending_.front();
            pending_.pop_front();
        }
        try {
            (*call->fn)();
        } catch (...) {
            call->error = std::current_exception();
        }
        std::lock_guard lock(mutex_);
        call->done = true;
        changed_.notify_all();
    }
}

void SyncQueue::ServeUntil(const std::function<bool()>& done) {
    for (;;) {
        Serve();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done() || !pending_.empty(); });
        // Empty here means done() held; otherwise the waiting calls are served first, even if
        // done() is already true.
        if (pending_.empty()) return;
    }
}

void SyncQueue::Poke() {
    // Without the lock, the notification could fall between ServeUntil's check of done() and its
    // sleep, and be lost.
    std::lock_guard lock(mutex_);
    changed_.notify_all();
}

void SyncQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    for (PendingCall* call : pending_) {
        call->dropped = true;
        call->done = true;
    }
    pending_.clear();
    changed_.notify_all();
}

bool SyncQueue::Closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

std::size_t SyncQueue::PendingCalls() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void SyncQueue::ThreadStarted() {
    std::lock_guard lock(mutex_);
    ++runningThreads_;
}

void SyncQueue::ThreadEnded() {
    std::lock_guard lock(mutex_);
    --runningThreads_;
    changed_.notify_all();
}

void SyncQueue::WaitForThreads() {
    // An open queue keeps serving: a counted thread may still be waiting for a call.
    ServeUntil([this] { return runningThreads_ == 0; });
}

std::size_t SyncQueue::RunningThreads() const {
    std::lock_guard lock(mutex_);
    return runningThreads_;
}

} // namespace base
