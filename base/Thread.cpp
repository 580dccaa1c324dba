#include "base/Thread.h"
#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>

namespace base {

Thread::Thread() = default;

Thread::~Thread() {
    // When a free-on-finish thread deletes itself, Execute has returned and finished_ is set,
    // so this returns at once; its std::thread was detached at Start.
    WaitFor();
    if (thread_.joinable()) thread_.join();
}

void Thread::Start() {
    if (started_.exchange(true)) return;
    queue_ = SyncQueue::Main();
    // Decided here, before the thread exists, so that Run never reads a member that Start is
    // still writing.
    const bool selfFreeing = selfFreeing_ = freeOnFinish_;
    if (queue_) queue_->ThreadStarted();
    try {
        std::thread worker(&Thread::Run, this);
        // A self-freeing thread may be gone already: only the local copies are safe now.
        if (selfFreeing) worker.detach();
        else thread_ = std::move(worker);
    } catch (...) {
        MarkFinished();
        if (queue_) queue_->ThreadEnded();
        throw;
    }
}

namespace {
void ApplyPriority(ThreadPriority p) {
#ifdef _WIN32
    static const int levels[] = {THREAD_PRIORITY_IDLE, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL,
                                 THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                 THREAD_PRIORITY_TIME_CRITICAL};
    if (p != ThreadPriority::Normal) ::SetThreadPriority(::GetCurrentThread(), levels[static_cast<int>(p)]);
#else
    (void)p;
#endif
}
} // namespace

void Thread::Run(Thread* self) {
    SyncQueue* queue = self->queue_;
    const bool freeSelf = self->selfFreeing_;
    ApplyPriority(self->priority_);
    try {
        self->Execute();
    } catch (...) {
        self->fatal_ = std::current_exception();
    }
    // From here on an owner may delete a thread it keeps: touch self no more.
    self->MarkFinished();
    if (freeSelf) delete self;
    if (queue) queue->ThreadEnded();
}

void Thread::MarkFinished() {
    SyncQueue* queue = queue_;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        finishedChanged_.notify_all();
    }
    if (queue) queue->Poke();
}

void Thread::WaitFor() {
    if (!started_ || finished_) return;
    if (queue_ && queue_->IsMainThread()) {
        // The worker may be waiting for the main thread right now: keep serving its calls.
        queue_->ServeUntil([this] { return finished_.load(); });
        return;
    }
    std::unique_lock lock(mutex_);
    finishedChanged_.wait(lock, [this] { return finished_.load(); });
}

void Thread::Terminate() noexcept {
    std::lock_guard lock(mutex_);
    terminated_ = true;
    terminateRequested_.notify_all();
}

bool Thread::Synchronize(const std::function<void()>& fn) {
    if (!queue_ || !guard_.Alive()) return false;
    bool ran = false;
    // The guard is looked at on the main thread, right before the call: the owner revokes it
    // there too, so a call never starts on a target that is gone.
    const bool served = queue_->Call([&] {
        if (!guard_.Alive()) return;
        ran = true;
        fn();
    });
    return served && ran;
}

bool Thread::Sleep(std::uint32_t milliseconds) {
    std::unique_lock lock(mutex_);
    return !terminateRequested_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                         [this] { return terminated_.load(); });
}

} // namespace base
