#pragma once
// Calls that worker threads hand to the main thread, and the wait for them.
//
// Usage: the application object owns one queue, created on the main thread, and installs it
// with SetMain; its wake function makes the main thread call Serve (on Windows: a message to a
// message-only window). Worker threads call Call(fn): fn runs on the main thread while the
// worker waits. A main thread that must wait for a worker uses ServeUntil, which keeps running
// queued calls while it waits, so the two never block each other.
// Close releases every waiting worker without running its call and drops all later calls; the
// owner then waits for the running threads with WaitForThreads before destroying the queue.
// No Windows header: this unit also builds in the host build.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace base {

class SyncQueue {
public:
    // Asks the main thread to call Serve soon; may be called from any thread. False when the
    // request could not be delivered (the next call tries again).
    using WakeFunction = std::function<bool()>;

    // The constructing thread is the main thread.
    explicit SyncQueue(WakeFunction wake);
    ~SyncQueue();
    SyncQueue(const SyncQueue&) = delete;
    SyncQueue& operator=(const SyncQueue&) = delete;

    // The queue that threads started from now on hand their calls to (nullptr: none).
    static SyncQueue* Main() noexcept;
    static void SetMain(SyncQueue* queue) noexcept;

    bool IsMainThread() const noexcept;
    // Runs fn on the main thread and waits until it returned; on the main thread it runs at
    // once. False when the call was dropped because the queue is closed. What fn throws is
    // thrown again in the caller.
    bool Call(const std::function<void()>& fn);

    // Main thread: runs every waiting call, in the order they came.
    void Serve();
    // Main thread: runs waiting calls until done() is true. done() is evaluated under the
    // queue's lock and must only read; whoever changes its answer calls Poke afterwards.
    void ServeUntil(const std::function<bool()>& done);
    // Wakes ServeUntil so that it looks at its condition again.
    void Poke();

    // Main thread: releases every waiting call without running it; later calls are dropped.
    void Close();
    bool Closed() const;
    // Calls waiting to be served.
    std::size_t PendingCalls() const;

    // Threads that may call into the queue count themselves in and out, so that the owner can
    // wait for them before the queue goes away.
    void ThreadStarted();
    void ThreadEnded();
    void WaitForThreads();
    std::size_t RunningThreads() const;

private:
    struct PendingCall {
        const std::function<void()>* fn;
        std::exception_ptr error;
        bool done = false;
        bool dropped = false;
    };

    void RequestWake(std::unique_lock<std::mutex>& lock);

    WakeFunction wake_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<PendingCall*> pending_;
    bool wakeRequested_ = false;
    bool closed_ = false;
    std::size_t runningThreads_ = 0;
};

} // namespace base
