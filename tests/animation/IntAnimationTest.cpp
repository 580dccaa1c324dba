/*
 * Runs integer animations on worker threads while the test thread plays the main thread, and
 * checks which values arrive, in what order and on which thread. A test sets the properties,
 * starts the animation and then waits, and the waiting is what serves the queue and lets the
 * callbacks run. Timing is mostly judged from a log of requested pauses instead of a clock. Tests
 * of stopping, closing and freeing use real sleeps and count callbacks and deletions. Logs,
 * counters and targets have to outlive the thread that reports to them, so a test waits before
 * they go out of scope.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "animation/OrvaAnimations.h"
#include "animation/TavAnimations.h"
#include "base/Liveness.h"
#include "base/SyncQueue.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Each;
using namespace orva;

// The test thread plays the main thread: animations hand their callbacks to this queue and
// WaitFor serves it.
class IntAnimation : public ::testing::Test {
protected:
    // The queue has to be the main one before an animation starts, since the callbacks are handed
    // to it.
    IntAnimation() { base::SyncQueue::SetMain(&queue_); }
    // Runs before queue_ is destroyed, so the main pointer does not outlast the queue it points
    // to.
    ~IntAnimation() override { base::SyncQueue::SetMain(nullptr); }

    base::SyncQueue queue_{nullptr};
};

// Records what the animation does, in order: "wait N" for every pause (without pausing, so
// the tests run fast), the delivered values, "done", and any callback off the main thread.
class Recorded : public TIntAni {
public:
    // The default argument is evaluated where the object is constructed, so main_ is the test
    // thread unless a caller says otherwise. The log is held by reference and must outlive the
    // animation.
    explicit Recorded(std::vector<std::string>& log, std::thread::id main = std::this_thread::get_id())
        : log_(log), main_(main) {
        SetOnSync([this](std::int32_t v) { Note(std::to_string(v)); });
        SetOnDone([this] { Note("done"); });
    }
    // The wait belongs in this destructor and not only in a base class: the running thread calls
    // the Pause override and the callbacks use log_ and main_, and these are gone once this body
    // has finished.
    ~Recorded() override { WaitFor(); }

protected:
    // Appends without a lock. A value's callback has returned before the animation goes on to its
    // pause, so this and Note do not write to the log at the same time.
    void Pause(std::uint32_t ms) override { log_.push_back("wait " + std::to_string(ms)); }

private:
    void Note(std::string s) {
        // The suffix spoils the exact string comparisons, so a test that compares a log also
        // checks the thread without saying so.
        if (std::this_thread::get_id() != main_) s += " off the main thread";
        log_.push_back(std::move(s));
    }
    std::vector<std::string>& log_;
    std::thread::id main_;
};

// Drops the pauses and keeps values and "done" in their order, for tests that care about the curve
// and not the timing.
std::vector<std::string> Values(const std::vector<std::string>& log) {
    std::vector<std::string> values;
    for (const auto& e : log)
        if (e.rfind("wait", 0) != 0) values.push_back(e);
    return values;
}

// Runs one animation from start to end and returns its full log. The properties are set after
// construction and before Start, so the thread sees the final settings.
std::vector<std::string> Animate(std::uint32_t duration, std::uint8_t step, std::int32_t start,
                             std::int32_t delta, TAniFunctionKind family = afkLinear,
                             TAniKind kind = akIn) {
    std::vector<std::string> log;
    Recorded ani(log);
    ani.SetDuration(duration);
    ani.SetStep(step);
    ani.SetStartValue(start);
    ani.SetDeltaValue(delta);
    ani.SetAniFunctionKind(family);
    ani.SetAniKind(kind);
    ani.Start();
    // Needed although the destructor waits too: the returned log is built before ani is destroyed,
    // so entries written during that later wait could be lost.
    ani.WaitFor();
    return log;
}

// 100 ms in 20 steps is 5 ms a step, so step i has P = i / 20 and delivers 50 * i. A pause follows
// the last step as well, and then the value is repeated: 20 values, 20 pauses, the repeat and
// "done" make 42 entries.
TEST_F(IntAnimation, PageSlideDeliversEveryStepThenTheLastValueAgainThenDone) {
    const auto log = Animate(100, 20, 0, 1000);
    std::vector<std::string> expected;
    for (int i = 1; i <= 20; ++i) {
        expected.push_back(std::to_string(i * 50));
        expected.push_back("wait 5");
    }
    expected.push_back("1000");
    expected.push_back("done");
    EXPECT_THAT(log, ElementsAreArray(expected));
}

TEST_F(IntAnimation, StepTimeAndValuesRoundHalfToEven) {
    const struct {
        std::uint32_t duration;
        std::uint8_t step;
        std::int32_t delta;
        std::vector<std::string> values;
    } cases[] = {
        // 2.5 ms rounds to 2: P stops at 0.8.
        {100, 40, 100, {}},
        // 3.5 ms rounds to 4: P goes past the end (4/7, 8/7).
        {7, 2, 70, {"40", "80", "80", "done"}},
        // 50 ms: P = 0.5 gives 2.5, which rounds to 2.
        {100, 2, 5, {"2", "5", "5", "done"}},
        {10, 10, 10, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "10", "done"}},
    };
    for (const auto& c : cases) {
        const auto values = Values(Animate(c.duration, c.step, 0, c.delta));
        // The empty list marks the row that is checked by position instead: 40 steps, the repeated
        // last value and "done" make 42 entries. With 2 ms steps the first P is 0.02, which gives
        // 2, and the fortieth is 80 / 100, which gives 80. The repeat is 80 too, so the end does
        // not jump to the full delta.
        if (c.values.empty()) {
            ASSERT_EQ(values.size(), 42u);
            EXPECT_EQ(values[0], "2");
            EXPECT_EQ(values[39], "80") << "P reaches only 0.8";
            EXPECT_EQ(values[40], "80");
        } else {
            EXPECT_THAT(values, ElementsAreArray(c.values)) << c.duration << "/" << int(c.step);
        }
    }
}

TEST_F(IntAnimation, TooShortForItsStepsRepeatsTheStartWithoutWaiting) {
    // 5 / 25 rounds to a step time of 0: every P is 0, so there is no wait at all. The value is
    // the start plus delta * curve(0): Expo_In(0) is 2^-10, which makes 1 of 1000.
    const struct {
        TAniFunctionKind family;
        std::string value;
    } cases[] = {{afkLinear, "300"}, {afkExpo, "301"}};
    for (const auto& c : cases) {
        const auto log = Animate(5, 25, 300, 1000, c.family);
        // 25 steps, the repeated value and "done". A single "wait" entry would break both this
        // count and the Each below.
        ASSERT_EQ(log.size(), 27u);
        // Everything but "done" has to be the same value. For the exponential curve that is 300 +
        // 1000 / 1024 = 300.98, rounded to 301.
        EXPECT_THAT(std::vector<std::string>(log.begin(), log.end() - 1), Each(c.value));
        EXPECT_EQ(log.back(), "done");
    }
}

TEST_F(IntAnimation, DelayComesFirst) {
    std::vector<std::string> log;
    {
        // The inner scope ends the animation: ~Recorded waits and serves the callbacks, so the log
        // is complete when it is compared. The delay goes through Pause like the steps do, which
        // is why it shows up as "wait 300" and costs no time.
        Recorded ani(log);
        ani.SetDelayStartTime(300);
        ani.SetDuration(20);
        ani.SetStep(2);
        ani.SetDeltaValue(10);
        ani.Start();
    }
    EXPECT_THAT(log, ElementsAre("wait 300", "5", "wait 10", "10", "wait 10", "10", "done"));
}

TEST_F(IntAnimation, CurveAndKindAreTakenWhenTheThreadRuns) {
    // Changed after construction; Expo_Out ends one thousandth short.
    const auto values = Values(Animate(100, 4, 0, 1000, afkExpo, akOut));
    // With steps of 25 ms the curve is 1 - 2^(-10 P): P = 0.25 gives 0.8232, 0.5 gives 0.96875,
    // 0.75 gives 0.9945 and 1 gives 0.99902. The closing repeat is the last computed value, 999,
    // and not start plus delta.
    EXPECT_THAT(values, ElementsAre("823", "969", "994", "999", "999", "done"));
}

// The back curve swings past its target before it settles, so values above start plus delta are
// expected and must not be clamped.
TEST_F(IntAnimation, BackOvershootLeavesTheRange) {
    const auto values = Values(Animate(100, 10, 0, 1000, afkBack, akOut));
    // "done" is ruled out first because std::stoi throws on text without a number.
    EXPECT_NE(std::find_if(values.begin(), values.end(),
                           [](const std::string& v) { return v != "done" && std::stoi(v) > 1000; }),
              values.end());
}

TEST_F(IntAnimation, ValuesAreCopiedAtStart) {
    std::vector<std::int32_t> values;
    TIntAni ani;
    ani.SetDuration(40);
    ani.SetStep(4);
    ani.SetStartValue(100);
    ani.SetDeltaValue(40);
    // The callback changes the very animation that is delivering the value. It runs on the test
    // thread inside WaitFor, while the animation's thread waits for it to return.
    ani.SetOnSync([&](std::int32_t v) {
        values.push_back(v);
        // Changing the properties in flight must not change this run.
        ani.SetStartValue(0);
        ani.SetDeltaValue(-1000);
        ani.SetDuration(1);
    });
    ani.Start();
    ani.WaitFor();
    // 10 ms of 40 is a quarter, so each step adds 10 to the start of 100. Had the new start and
    // delta been picked up after the first value, the second could not be 120.
    EXPECT_THAT(values, ElementsAre(110, 120, 130, 140, 140));
}

TEST_F(IntAnimation, ConstructorWithArgumentsAndOrvaProperties) {
    std::vector<std::int32_t> values;
    std::vector<bool> running;
    std::vector<double> percent;
    bool done = false;
    // The value callback reads the animation's state through this pointer, so it has to be set
    // before Start.
    TIntAni* ani = nullptr;
    // The leading false keeps the animation from freeing itself, which an object on the stack must
    // not do. The numbers are the start and the delta, hence an end value of 110.
    TIntAni owned(false, akIn, afkQuadratic, 10, 100,
                  [&](std::int32_t v) {
                      values.push_back(v);
                      running.push_back(ani->Running());
                      percent.push_back(ani->Percent());
                  },
                  [&] { done = true; });
    ani = &owned;
    EXPECT_EQ(owned.Step(), 25);
    EXPECT_EQ(owned.Duration(), 400u);
    EXPECT_EQ(owned.EndValue(), 110);
    EXPECT_FALSE(owned.Running());
    owned.SetStep(2);
    owned.SetDuration(20);
    owned.Start();
    owned.WaitFor();
    // Two steps of 10 ms. The quadratic curve gives 0.25 at P = 0.5, so 10 + 25 = 35, and then 1
    // at the end, so 110, which is delivered twice.
    EXPECT_THAT(values, ElementsAre(35, 110, 110));
    // Still running during the closing repeat as well. Running turns false only by the time
    // WaitFor has returned.
    EXPECT_THAT(running, Each(true));
    // Percent is a fraction from 0 to 1, not a number up to 100. It shows linear progress, 0.5,
    // where the curve has reached 0.25.
    EXPECT_THAT(percent, ElementsAre(0.5, 1.0, 1.0));
    EXPECT_TRUE(done);
    EXPECT_FALSE(owned.Running());
}

// The end value is not kept on its own: it is start plus delta. Setting it to 50 with a start of
// 200 stores a delta of -150, and moving the start to 0 later keeps that delta and shifts the end
// to -150. Callers therefore set the start first.
TEST_F(IntAnimation, EndValueSetsTheDelta) {
    TIntAni ani;
    ani.SetStartValue(200);
    ani.SetEndValue(50);
    EXPECT_EQ(ani.DeltaValue(), -150);
    ani.SetStartValue(0);
    EXPECT_EQ(ani.DeltaValue(), -150);
    EXPECT_EQ(ani.EndValue(), -150);
}

TEST_F(IntAnimation, DefaultsOfBothNames) {
    tav::TIntAni plain;
    TIntAni framework;
    // The casts give both list elements one pointer type; a braced list of two different types
    // would not compile here.
    for (tav::IntAniEngine* a : {static_cast<tav::IntAniEngine*>(&plain),
                                 static_cast<tav::IntAniEngine*>(&framework)}) {
        EXPECT_EQ(a->Step(), 25);
        EXPECT_EQ(a->AniKind(), akIn);
        EXPECT_EQ(a->AniFunctionKind(), afkLinear);
        EXPECT_EQ(a->DelayStartTime(), 0u);
        EXPECT_EQ(a->Duration(), 400u);
        EXPECT_EQ(a->StartValue(), 0);
        EXPECT_EQ(a->DeltaValue(), 0);
        EXPECT_EQ(a->CurrentValue, 0);
        EXPECT_FALSE(a->OnSync());
        EXPECT_FALSE(a->OnDone());
        EXPECT_FALSE(a->FreeOnFinish());
    }
    EXPECT_EQ(framework.Percent(), 0.0);
}

// A missing value callback must be stepped over without ending the run, so that the end is still
// reported, and reported once.
TEST_F(IntAnimation, OnlyTheEndCallbackWhenThereIsNoValueCallback) {
    int done = 0;
    tav::TIntAni ani;
    ani.SetDuration(10);
    ani.SetStep(5);
    ani.SetOnDone([&] { ++done; });
    ani.Start();
    ani.WaitFor();
    EXPECT_EQ(done, 1);
}

// Counts its own destruction, so that a test can see a free-on-finish animation go.
class Counted : public TIntAni {
public:
    // Passing true makes the animation free itself, so it has to be created with new, and its
    // pointer is unreliable once Start has been called. The callbacks capture the caller's counter
    // and not a member, since the base class is built before this class's members. Values and the
    // end add to the same counter.
    Counted(std::atomic<int>& deleted, std::atomic<int>& calls)
        : TIntAni(true, akIn, afkLinear, 0, 100, [&calls](std::int32_t) { ++calls; },
                  [&calls] { ++calls; }),
          deleted_(deleted) {}
    // Counts while the base part still exists, so tests wait for the queue's threads before they
    // read the counter.
    ~Counted() override { ++deleted_; }

private:
    std::atomic<int>& deleted_;
};

// Each row spoils one setting and leaves the others usable, so a failure points to that setting
// alone. The run has to end before its first value, and "done" is held back too.
TEST_F(IntAnimation, ImpossibleSettingsEndWithoutAnyCallback) {
    const struct {
        const char* what;
        std::uint8_t step;
        std::uint32_t duration;
        // Kept as int so that the table can hold numbers the enumerations do not name; they are
        // cast when they are set.
        int kind;
        int family;
    } cases[] = {
        {"zero steps", 0, 100, akIn, afkLinear},
        {"zero duration", 10, 0, akIn, afkLinear},
        {"kind out of range", 10, 100, 3, afkLinear},
        {"family out of range", 10, 100, akIn, 10},
    };
    for (const auto& c : cases) {
        std::atomic<int> deleted{0};
        std::atomic<int> calls{0};
        auto* ani = new Counted(deleted, calls);
        ani->SetStep(c.step);
        ani->SetDuration(c.duration);
        ani->SetAniKind(static_cast<TAniKind>(c.kind));
        ani->SetAniFunctionKind(static_cast<TAniFunctionKind>(c.family));
        ani->Start();
        // The animation may already be gone here, so the test waits on the queue and not through
        // the pointer.
        queue_.WaitForThreads();
        EXPECT_EQ(calls, 0) << c.what;
        EXPECT_EQ(deleted, 1) << c.what << ": a free-on-finish animation is freed";
    }
}

TEST_F(IntAnimation, ACallbackThatThrowsEndsTheAnimation) {
    std::vector<std::int32_t> values;
    bool done = false;
    TIntAni ani;
    ani.SetDuration(40);
    ani.SetStep(4);
    ani.SetDeltaValue(4);
    ani.SetOnSync([&](std::int32_t v) {
        values.push_back(v);
        // Thrown on the main thread at the second of the values 1, 2, 3, 4. It travels back to the
        // animation's thread and ends it there, so 3 and 4, the repeat and "done" are missing, and
        // the exception is kept for the owner to read.
        if (v == 2) throw std::runtime_error("callback failed");
    });
    ani.SetOnDone([&] { done = true; });
    ani.Start();
    ani.WaitFor();
    EXPECT_THAT(values, ElementsAre(1, 2));
    EXPECT_FALSE(done);
    EXPECT_TRUE(ani.FatalException());
}

TEST_F(IntAnimation, CircleBeyondTheEndStopsInsteadOfDeliveringNonsense) {
    // 7 / 2 rounds to 4 ms: the second P is 8/7, where the circle has no value.
    const auto values = Values(Animate(7, 2, 0, 100, afkCircle));
    // P = 4/7 gives 1 - sqrt(1 - 16/49) = 0.179, so 18. At 8/7 the square root would be of a
    // negative number, and the run ends there without a repeat and without "done".
    EXPECT_THAT(values, ElementsAre("18"));
}

TEST_F(IntAnimation, ManyAnimationsInterleaveButEachStaysInOrder) {
    std::vector<std::string> logs[4];
    {
        // Leaving this scope destroys the animations one by one, and each destructor waits. The
        // callbacks of the others have to be served meanwhile, as they share the one queue.
        std::vector<std::unique_ptr<Recorded>> anis;
        for (auto& log : logs) {
            anis.push_back(std::make_unique<Recorded>(log));
            anis.back()->SetDuration(50);
            anis.back()->SetStep(10);
            anis.back()->SetDeltaValue(10);
        }
        // Started only after all four are set up, so that their runs can overlap.
        for (auto& a : anis) a->Start();
    }
    for (const auto& log : logs)
        EXPECT_THAT(Values(log),
                    ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "10", "done"));
}

TEST_F(IntAnimation, ClosingTheQueueReleasesRunningAnimations) {
    std::atomic<int> deleted{0};
    std::atomic<int> calls{0};
    for (int i = 0; i < 5; ++i) {
        auto* ani = new Counted(deleted, calls);
        ani->SetDuration(1000);
        ani->SetStep(100);
        ani->Start();
    }
    // Serves what has arrived so far, which may be little or nothing. After Close the waiting and
    // later calls are dropped, and the animations have to end because of it.
    queue_.Serve();
    queue_.Close();
    queue_.WaitForThreads();
    EXPECT_EQ(deleted, 5) << "every animation ended and freed itself";
    // A full run would make 100 step calls, one repeat and one "done", 102 for each of the five.
    // The pauses here are real, 10 ms a step, so a full run takes about a second.
    EXPECT_LT(calls, 5 * 102) << "no animation delivered all its values";
}

TEST_F(IntAnimation, AStopTakesEffectAtTheNextStepWithoutAnotherCallback) {
    // An owner that stops an animation waits for it: no callback may come after the stop (that
    // the wait does not last the step's sleep is the thread's own test).
    const struct {
        const char* when;
        // 120 seconds in 2 steps means a sleep of a minute after the first value, so the stop
        // falls into that sleep. In the other row 5 / 25 rounds to no pause at all, so the stop
        // finds a value waiting in the queue.
        std::uint32_t duration;
        std::uint8_t step;
        std::size_t valuesBeforeStop;
    } cases[] = {
        {"while it sleeps between steps", 120 * 1000, 2, 1},
        {"while a value waits for the main thread", 5, 25, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> values;
        bool done = false;
        TIntAni ani(false, akIn, afkLinear, 0, 100, [&](std::int32_t v) { values.push_back(v); },
                    [&] { done = true; });
        ani.SetDuration(c.duration);
        ani.SetStep(c.step);
        ani.Start();
        // The first row serves until its value has run. The second must not serve at all: it spins
        // until a call is pending, so that the stop comes before that call has had a chance to
        // run.
        if (c.valuesBeforeStop > 0)
            queue_.ServeUntil([&] { return values.size() == c.valuesBeforeStop; });
        else
            while (queue_.PendingCalls() == 0) std::this_thread::yield();
        ani.Terminate();
        // Waiting serves the queue, so the value left pending could still run here. The stop has
        // to have cancelled it.
        ani.WaitFor();
        EXPECT_EQ(values.size(), c.valuesBeforeStop) << c.when;
        EXPECT_FALSE(done) << c.when;
    }
}

// What a control is to its animation: something that can be freed while values are on the way.
struct Target {
    // Hands out the token for the guard. It ends with the target, and the token goes dead at that
    // moment.
    base::Liveness life;
    std::vector<std::int32_t> values;
};

TEST_F(IntAnimation, AGuardedAnimationNeverReachesAFreedTarget) {
    // The callbacks write into the target: were one to run after the target went, the host
    // build's address sanitizer would report a use after free, and the count below would grow.
    std::atomic<int> deleted{0};
    std::atomic<int> calls{0};
    auto* target = new Target;
    auto* ani = new Counted(deleted, calls);
    // Captures the bare pointer and does no check of its own; the guard is what keeps the callback
    // from running once the target is gone.
    ani->SetOnSync([target, &calls](std::int32_t v) {
        ++calls;
        target->values.push_back(v);
    });
    ani->SetOnDone([target, &calls] {
        ++calls;
        target->values.push_back(-1);
    });
    ani->SetDuration(100);
    ani->SetStep(10);
    // Set before Start, so that the first call is already guarded.
    ani->SetGuard(target->life.Token());
    ani->Start();
    queue_.ServeUntil([&] { return target->values.size() == 2; });
    // Deleted on the thread that runs the callbacks, between two of them, so no callback can be
    // half way through the target. The animation itself is still running and may have its next
    // value queued.
    delete target;
    // The count is taken after the deletion and before the queue is served again, so any later
    // callback shows up as a difference.
    const int callsWhileAlive = calls;
    queue_.WaitForThreads();
    EXPECT_EQ(calls, callsWhileAlive) << "no callback after the target was freed";
    EXPECT_EQ(deleted, 1) << "the animation ended and freed itself";
}

} // namespace
