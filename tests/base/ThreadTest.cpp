/*
 * Checks the worker thread and the queue through which it runs calls on the main thread, with the
 * test thread in that part. A worker hands over a call and blocks until it has run or been
 * dropped, and the test thread runs calls only while it waits or serves. Plain variables can
 * therefore be shared between a worker and its calls, and are read by the test once the worker has
 * ended. The remaining tests cover errors, closing, guards, early stops and threads that free
 * themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/Liveness.h"
#include "base/SyncQueue.h"
#include "base/Thread.h"
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using ::testing::ElementsAre;

// The test thread is the main thread; nothing wakes it, it serves the queue while it waits.
class ThreadTest : public ::testing::Test {
protected:
    ThreadTest() { base::SyncQueue::SetMain(&queue_); }
    // Takes the pointer away while queue_ still exists; members are destroyed after this body.
    ~ThreadTest() override { base::SyncQueue::SetMain(nullptr); }
    base::SyncQueue queue_{nullptr};
};

// Runs whatever function a test passes in and hands it the worker itself, so that the body can
// sleep and synchronise. Sleep and Synchronize are made public for that purpose.
class Worker : public base::Thread {
public:
    explicit Worker(std::function<void(Worker&)> body) : body_(std::move(body)) {}
    // Waits here because Execute and body_ belong to this class: a thread still running after this
    // destructor would use a function that is gone.
    ~Worker() override { WaitFor(); }
    using Thread::Sleep;
    using Thread::Synchronize;

protected:
    void Execute() override { body_(*this); }

private:
    std::function<void(Worker&)> body_;
};

TEST_F(ThreadTest, CreatedSuspendedAndRunOnStart) {
    std::atomic<bool> ran{false};
    Worker w([&](Worker&) { ran = true; });
    EXPECT_FALSE(w.Started());
    w.WaitFor();  // returns at once for a thread that never started
    EXPECT_FALSE(ran);
    w.Start();
    w.WaitFor();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(w.Finished());
}

// The lists need no lock: seen grows on the main thread while the worker is blocked, afterReturn
// grows on the worker between calls, and the test reads both after the wait.
TEST_F(ThreadTest, SynchronisedCallsRunOnTheMainThreadInOrderWhileTheWorkerWaits) {
    const auto main = std::this_thread::get_id();
    std::vector<int> seen;
    std::vector<int> afterReturn;
    Worker w([&](Worker& self) {
        for (int i = 0; i < 5; ++i) {
            int value = 0;
            // The call writes to a local variable of the worker by reference. This holds only
            // because Synchronize does not return before the call has finished. The result tells
            // whether it ran, and a dropped call would be recorded as -1.
            const bool ran = self.Synchronize([&] {
                EXPECT_EQ(std::this_thread::get_id(), main);
                seen.push_back(i);
                value = i * 10;
            });
            // The call has completed when Synchronize returns.
            afterReturn.push_back(ran ? value : -1);
        }
    });
    w.Start();
    w.WaitFor();
    EXPECT_THAT(seen, ElementsAre(0, 1, 2, 3, 4));
    EXPECT_THAT(afterReturn, ElementsAre(0, 10, 20, 30, 40));
}

TEST_F(ThreadTest, WaitingForSeveralWorkersServesAllOfThem) {
    std::vector<std::unique_ptr<Worker>> workers;
    std::atomic<int> calls{0};
    for (int i = 0; i < 4; ++i) {
        workers.push_back(std::make_unique<Worker>([&](Worker& self) {
            for (int k = 0; k < 20; ++k) self.Synchronize([&] { ++calls; });
        }));
        workers.back()->Start();
    }
    // Waiting for the first one must also let the others through, or they could block it.
    for (auto& w : workers) w->WaitFor();
    EXPECT_EQ(calls, 80);
}

TEST_F(ThreadTest, AnErrorInACallReachesTheWorker) {
    bool caught = false;
    Worker w([&](Worker& self) {
        try {
            // Thrown on the main thread, but it must not surface in the test's WaitFor: it is
            // carried back and thrown again out of Synchronize.
            self.Synchronize([] { throw std::runtime_error("main thread failed"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
    });
    w.Start();
    w.WaitFor();
    EXPECT_TRUE(caught);
    // The body caught the error, so nothing left Execute and nothing is kept.
    EXPECT_FALSE(w.FatalException());
}

TEST_F(ThreadTest, AnErrorLeavingExecuteIsKept) {
    Worker w([](Worker&) { throw std::logic_error("body failed"); });
    w.Start();
    w.WaitFor();
    // Has to be fatal: rethrowing an empty exception pointer below is undefined.
    ASSERT_TRUE(w.FatalException());
    EXPECT_THROW(std::rethrow_exception(w.FatalException()), std::logic_error);
}

TEST_F(ThreadTest, CallFromTheMainThreadRunsAtOnce) {
    int value = 0;
    // The main thread cannot queue a call and wait for it, since it is the one that would have to
    // serve it. The call runs in place.
    EXPECT_TRUE(queue_.Call([&] { value = 7; }));
    EXPECT_EQ(value, 7);
}

TEST_F(ThreadTest, ClosingReleasesWaitingWorkersAndDropsLaterCalls) {
    std::vector<bool> results;
    Worker w([&](Worker& self) {
        results.push_back(self.Synchronize([] { ADD_FAILURE() << "a released call ran"; }));
        results.push_back(self.Synchronize([] { ADD_FAILURE() << "a call after closing ran"; }));
    });
    w.Start();
    // Close while the first call is waiting, so that it is the one released.
    while (queue_.PendingCalls() == 0) std::this_thread::yield();
    // Nothing has served the queue yet, so the first call is certain not to have run. Both results
    // are false, but for different reasons: the first was released while waiting, the second was
    // turned away on arrival.
    queue_.Close();
    w.WaitFor();
    EXPECT_THAT(results, ElementsAre(false, false));
    EXPECT_TRUE(queue_.Closed());
}

TEST_F(ThreadTest, WithoutAMainThreadCallsAreDropped) {
    // Unsets what the fixture set up. The worker must neither run the call itself nor block for a
    // main thread that does not exist.
    base::SyncQueue::SetMain(nullptr);
    // Starts as true so that the false below must come from Synchronize.
    bool result = true;
    Worker w([&](Worker& self) { result = self.Synchronize([] { ADD_FAILURE(); }); });
    w.Start();
    w.WaitFor();
    EXPECT_FALSE(result);
}

// Counts its destruction so that a self-freeing thread can be seen to go.
class SelfFreeing : public base::Thread {
public:
    SelfFreeing(std::atomic<int>& deleted, std::atomic<int>& calls) : deleted_(deleted), calls_(calls) {}
    ~SelfFreeing() override { ++deleted_; }

protected:
    void Execute() override {
        // The calls use this, so the object may not be freed before the loop is over.
        for (int i = 0; i < 3; ++i) Synchronize([this] { ++calls_; });
    }

private:
    std::atomic<int>& deleted_;
    std::atomic<int>& calls_;
};

TEST_F(ThreadTest, FreeOnFinishDeletesItselfAndTheQueueWaitsForIt) {
    std::atomic<int> deleted{0};
    std::atomic<int> calls{0};
    for (int i = 0; i < 3; ++i) {
        auto* t = new SelfFreeing(deleted, calls);
        // Set before Start, because afterwards the thread can finish and delete the object at any
        // time, and t is not touched again.
        t->SetFreeOnFinish(true);
        t->Start();
    }
    // Waits without any thread pointer and serves meanwhile: three threads with three calls each
    // make 9.
    queue_.WaitForThreads();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(calls, 9);
    EXPECT_EQ(queue_.RunningThreads(), 0u);
}

TEST_F(ThreadTest, DeletingARunningThreadWaitsAndServes) {
    std::atomic<int> calls{0};
    {
        Worker w([&](Worker& self) {
            for (int i = 0; i < 10; ++i) self.Synchronize([&] { ++calls; });
        });
        // The scope ends with the worker still running. Its destructor has to serve the queue
        // while it waits, or the worker would wait for the test thread and the test thread for the
        // worker.
        w.Start();
    }
    EXPECT_EQ(calls, 10);
}

TEST_F(ThreadTest, WaitForFromAnotherWorker) {
    std::atomic<int> calls{0};
    Worker inner([&](Worker& self) {
        for (int i = 0; i < 3; ++i) self.Synchronize([&] { ++calls; });
    });
    // This wait happens off the main thread and cannot serve the calls of inner. They are served
    // by the test thread, which is waiting for outer.
    Worker outer([&](Worker&) { inner.WaitFor(); });
    // Started before outer: waiting for a thread that has not been started returns at once, and
    // outer would then finish without having waited.
    inner.Start();
    outer.Start();
    outer.WaitFor();
    EXPECT_TRUE(inner.Finished());
    EXPECT_EQ(calls, 3);
}

TEST(Liveness, TokensDieWithTheirOwnerAndRenewStartsANewGeneration) {
    EXPECT_TRUE(base::LiveToken().Alive()) << "a default token guards nothing";
    auto owner = std::make_unique<base::Liveness>();
    const auto first = owner->Token();
    EXPECT_TRUE(first.Alive());
    owner->Renew();
    const auto second = owner->Token();
    EXPECT_FALSE(first.Alive()) << "renewing revokes the earlier generation";
    EXPECT_TRUE(second.Alive());
    owner->Revoke();
    EXPECT_FALSE(second.Alive());
    // Asking for a token does not bring a revoked owner back to life; the Renew below does.
    EXPECT_FALSE(owner->Token().Alive()) << "a revoked owner hands out dead tokens";
    owner->Renew();
    const auto third = owner->Token();
    // Destroys the owner while its token lives on, so a token must be able to answer without its
    // owner.
    owner.reset();
    EXPECT_FALSE(third.Alive()) << "the owner's end revokes";
}

TEST_F(ThreadTest, ARevokedGuardDropsTheCallsWithoutRunningThem) {
    base::Liveness target;
    std::vector<bool> results;
    int ran = 0;
    Worker w([&](Worker& self) {
        results.push_back(self.Synchronize([&] { ++ran; }));
        // Revoked on the main thread while this call waits: it must not run.
        results.push_back(self.Synchronize([&] { target.Revoke(); }));
        // The guard died during the call before. That call had already begun, so it completes and
        // counts as run; this one is refused, and ran stays at 1.
        results.push_back(self.Synchronize([&] { ++ran; }));
    });
    w.SetGuard(target.Token());
    w.Start();
    w.WaitFor();
    EXPECT_THAT(results, ElementsAre(true, true, false));
    EXPECT_EQ(ran, 1);
}

TEST_F(ThreadTest, TerminateCutsASleepShort) {
    // Were the sleeps not cut short, they would each return true after two minutes.
    bool sleeping = false;
    std::vector<bool> slept;
    Worker w([&](Worker& self) {
        self.Synchronize([&] { sleeping = true; });
        slept.push_back(self.Sleep(120 * 1000));
        slept.push_back(self.Sleep(120 * 1000));
    });
    w.Start();
    // Gets the worker past its first call before the stop, which could otherwise drop that call.
    // The stop may then come just before the first sleep or during it, and both have to give
    // false.
    queue_.ServeUntil([&] { return sleeping; });
    w.Terminate();
    w.WaitFor();
    EXPECT_THAT(slept, ElementsAre(false, false)) << "a terminated thread sleeps no more";
}

} // namespace

#ifdef _WIN32
TEST_F(ThreadTest, APriorityChosenBeforeStartIsTheWorkersOwn) {
    struct Case { base::ThreadPriority priority; int expected; } cases[] = {
        {base::ThreadPriority::Lowest, THREAD_PRIORITY_LOWEST},
        {base::ThreadPriority::Normal, THREAD_PRIORITY_NORMAL},
        {base::ThreadPriority::Idle, THREAD_PRIORITY_IDLE},
    };
    for (const auto& k : cases) {
        // A starting value that is none of the expected priorities, so a body that never ran
        // cannot pass.
        std::atomic<int> seen{-99};
        // Asked inside the body, because GetCurrentThread names whichever thread calls it.
        Worker w([&](Worker&) { seen = ::GetThreadPriority(::GetCurrentThread()); });
        w.SetPriority(k.priority);
        w.Start();
        w.WaitFor();
        EXPECT_EQ(seen.load(), k.expected) << static_cast<int>(k.priority);
    }
}
#endif
