#pragma once
// A worker thread with an overridable body.
//
// Usage: derive, override Execute, construct (the thread is created suspended: nothing runs
// yet), set up the object, then Start. Inside Execute, Synchronize(fn) runs fn on the main
// thread while the worker waits. Either keep the object and destroy it (the destructor waits
// for the thread), or call SetFreeOnFinish(true) before Start and never touch it again: it
// deletes itself when Execute returns.
// WaitFor (and the destructor) called on the main thread keeps running the synchronised calls
// of every worker while it waits, so a main thread waiting for a worker never deadlocks.
// A derived class whose Execute uses the derived members must call WaitFor first thing in its
// destructor (the base destructor runs after those members are gone).
// Threads find the main thread through SyncQueue::Main(), taken at Start; without one,
// synchronised calls are dropped. SetGuard ties the synchronised calls to the life of their
// target (see Liveness.h). No Windows header: this unit also builds in the host build.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "base/Liveness.h"
#include "base/SyncQueue.h"

namespace base {

// Scheduling priority of a worker, from idle to time-critical.
enum class ThreadPriority { Idle, Lowest, Lower, Normal, Higher, Highest, TimeCritical };

class Thread {
public:
    Thread();
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Begins Execute on a new thread; only the first call has an effect.
    void Start();
    // Returns once Execute has returned (at once when the thread was never started).
    void WaitFor();
    // Sets the request flag that a cooperative Execute watches and cuts short a running Sleep;
    // it stops nothing by itself.
    void Terminate() noexcept;
    bool Terminated() const noexcept { return terminated_; }
    // Set before Start: once the token is revoked, synchronised calls are dropped unrun.
    void SetGuard(LiveToken guard) { guard_ = std::move(guard); }
    bool GuardAlive() const noexcept { return guard_.Alive(); }

    bool Started() const noexcept { return started_; }
    bool Finished() const noexcept { return finished_; }
    // Takes effect only when set before Start; a free-on-finish thread must not be waited for
    // or deleted by anyone once started.
    void SetFreeOnFinish(bool value) noexcept { freeOnFinish_ = value; }
    bool FreeOnFinish() const noexcept { return freeOnFinish_; }
    // Takes effect only when set before Start: the thread applies it to itself first thing
    // (on Windows; elsewhere it is kept and ignored).
    void SetPriority(ThreadPriority value) noexcept { priority_ = value; }
    ThreadPriority Priority() const noexcept { return priority_; }
    // What Execute threw, if it threw.
    std::exception_ptr FatalException() const noexcept { return fatal_; }

protected:
    virtual void Execute() = 0;
    // Runs fn on the main thread and waits for it; false when the call was dropped (no main
    // thread, it is shutting down, or the guard was revoked). What fn throws is thrown here.
    bool Synchronize(const std::function<void()>& fn);
    // Waits the given time; false when Terminate cut it short (or had been called already).
    bool Sleep(std::uint32_t milliseconds);

private:
    static void Run(Thread* self);
    void MarkFinished();

    std::thread thread_;
    SyncQueue* queue_ = nullptr;
    std::mutex mutex_;
    std::condition_variable finishedChanged_;
    std::condition_variable terminateRequested_;
    std::atomic<bool> started_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> terminated_{false};
    std::atomic<bool> freeOnFinish_{false};
    bool selfFreeing_ = false;
    ThreadPriority priority_ = ThreadPriority::Normal;
    std::exception_ptr fatal_;
    LiveToken guard_;
};

} // namespace base
