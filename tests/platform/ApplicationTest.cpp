/*
 * Drives a Windows message loop with animations, timers and forms, and checks what reaches the
 * main thread, in which order, and how the loop ends. A test creates its platform::Application
 * first, then hangs handlers that write into local variables on animations or timers, and pumps
 * messages with Run, HandleMessage or ProcessMessages. Run returns only when something ends the
 * application: a handler calling Terminate, or the main form being destroyed. Locals used by a
 * handler are declared ahead of the animation that holds it, so they are still there while it
 * winds down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

#include "animation/OrvaAnimations.h"
#include "platform/Application.h"
#include "platform/Timer.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A form without a real window of its own. Constructing one is enough to put it in the
// application's form list and destroying it takes it out again, so the tests control registration
// through lifetime alone.
class TestForm : public platform::FormBase {
public:
    HWND FormHandle() const noexcept override { return window; }
    void ShowForm() override { ++shown; }
    // Returning true claims the message. Only WM_APP is claimed and counted; any other message is
    // left to the normal handling.
    bool PreTranslateMessage(MSG& msg) override {
        if (msg.message != WM_APP) return false;
        ++intercepted;
        return true;
    }
    HWND window = nullptr;
    int shown = 0;
    int intercepted = 0;
};

// Ends a loop that would otherwise wait forever if the behaviour under test broke (a guard,
// not a measurement).
class Guard {
public:
    // The handler captures this and the application by reference, so a Guard must stay at one
    // address and be destroyed before the application. Declaring it right after the application
    // gives that order. After 20000 ms it sets fired before ending the loop, which lets a test
    // tell a timeout from a normal end.
    explicit Guard(platform::Application& app) : timer_(20000) {
        timer_.OnTimer = [&app, this] {
            fired = true;
            app.Terminate();
        };
    }
    bool fired = false;

private:
    platform::Timer timer_;
};

struct Delivery {
    std::int32_t value;
    bool onMainThread;
};

// A step count of 20 over a delta of 1000 gives 50 per step: 50, 100, up to 1000. The end value is
// then delivered once more, so 21 values are expected.
TEST(Application, AnimationValuesArriveThroughTheMessageLoopOnTheMainThread) {
    platform::Application app;
    Guard guard(app);
    const DWORD mainThread = ::GetCurrentThreadId();
    std::vector<std::int32_t> values;
    bool allOnMain = true;
    bool done = false;
    orva::TIntAni ani;
    ani.SetDuration(100);
    ani.SetStep(20);
    ani.SetDeltaValue(1000);
    // The vector is filled without a lock, which is sound only if the calls come on the main
    // thread. allOnMain checks just that, and once false it stays false.
    ani.SetOnSync([&](std::int32_t v) {
        values.push_back(v);
        allOnMain = allOnMain && ::GetCurrentThreadId() == mainThread;
    });
    ani.SetOnDone([&] {
        done = true;
        allOnMain = allOnMain && ::GetCurrentThreadId() == mainThread;
        app.Terminate();
    });
    ani.Start();
    app.Run();
    // Checked first, because the values would mean nothing if the guard had ended the loop.
    ASSERT_FALSE(guard.fired);
    std::vector<std::int32_t> expected;
    for (int i = 1; i <= 20; ++i) expected.push_back(i * 50);
    expected.push_back(1000);
    EXPECT_THAT(values, ElementsAreArray(expected));
    EXPECT_TRUE(done);
    EXPECT_TRUE(allOnMain);
}

// Three animations run at once, and each list must hold its own full sequence whatever the order
// between them. Ten steps over 10 give 1 to 10, and the end value 10 comes a second time.
TEST(Application, SeveralAnimationsInterleaveEachInOrder) {
    platform::Application app;
    Guard guard(app);
    std::vector<std::int32_t> values[3];
    int finished = 0;
    std::vector<std::unique_ptr<orva::TIntAni>> anis;
    for (auto& list : values) {
        auto a = std::make_unique<orva::TIntAni>(false, orva::akIn, orva::afkLinear, 0, 10,
                                                  [&list](std::int32_t v) { list.push_back(v); },
                                                  [&] {
                                                      // The loop may end only when the last animation is
                                                      // done, so the third call terminates it; ending at
                                                      // the first would cut the other lists short.
                                                      if (++finished == 3) app.Terminate();
                                                  });
        a->SetDuration(50);
        a->SetStep(10);
        anis.push_back(std::move(a));
    }
    for (auto& a : anis) a->Start();
    app.Run();
    ASSERT_FALSE(guard.fired);
    for (const auto& list : values) EXPECT_THAT(list, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10));
}

// Counts its destruction, so that the test sees every self-freeing animation go.
class Counted : public orva::TIntAni {
public:
    // Both counters are held by reference and must outlive the animation, which frees itself at a
    // time the test does not choose. The test therefore declares them outside the application's
    // block.
    Counted(std::atomic<int>& deleted, std::atomic<int>& values)
        : orva::TIntAni(true, orva::akIn, orva::afkLinear, 0, 1000,
                        [&values](std::int32_t) { ++values; }, nullptr),
          deleted_(deleted) {}
    ~Counted() override { ++deleted_; }

private:
    std::atomic<int>& deleted_;
};

TEST(Application, StoppingWithAnimationsRunningEndsThemAll) {
    std::atomic<int> deleted{0};
    std::atomic<int> values{0};
    // This one is not self-freeing. It is declared outside the block so that its state can still
    // be asked after the application is gone.
    auto owned = std::make_unique<orva::TIntAni>();
    {
        platform::Application app;
        Guard guard(app);
        for (int i = 0; i < 6; ++i) {
            auto* a = new Counted(deleted, values);
            a->SetDuration(5000);
            a->SetStep(250);
            a->Start();
        }
        owned->SetDuration(5000);
        owned->SetStep(250);
        owned->SetOnSync([&](std::int32_t) { ++values; });
        owned->Start();
        // Let some values through, then stop with every animation far from its end.
        platform::Timer stop(50);
        stop.OnTimer = [&] {
            // Ticks every 50 ms until at least 7 values have arrived in total. A full run would
            // take 5000 ms, so the animations are still near their start when the loop ends.
            if (values >= 7) app.Terminate();
        };
        app.Run();
        ASSERT_FALSE(guard.fired);
    }
    EXPECT_EQ(deleted, 6) << "every self-freeing animation ended and freed itself";
    EXPECT_TRUE(owned->Finished());
    // A complete run delivers 250 steps and the repeated end value, 251 per animation. Staying
    // below 7 * 251 = 1757 shows that the animations were cut short and not played out.
    EXPECT_LT(values, 7 * 251);
    owned.reset();
}

// Runs the same course with the main form shown and with it suppressed. Nothing calls Terminate
// here except the guard, so the loop ends because the form is destroyed.
TEST(Application, MainFormIsShownUnlessSilentAndItsEndEndsTheLoop) {
    for (const bool show : {true, false}) {
        platform::Application app;
        Guard guard(app);
        auto form = std::make_unique<TestForm>();
        app.SetMainForm(form.get());
        app.SetShowMainForm(show);
        platform::Timer close(10);
        // Destroys the form from inside the running loop. A further tick would do no harm, since
        // resetting an empty unique_ptr does nothing.
        close.OnTimer = [&] { form.reset(); };
        app.Run();
        EXPECT_FALSE(guard.fired);
        EXPECT_TRUE(app.Terminated());
        EXPECT_EQ(app.MainForm(), nullptr);
        EXPECT_TRUE(app.Forms().empty());
    }
}

TEST(Application, FormsRegisterInCreationOrder) {
    platform::Application app;
    auto a = std::make_unique<TestForm>();
    auto b = std::make_unique<TestForm>();
    auto c = std::make_unique<TestForm>();
    EXPECT_THAT(app.Forms(), ElementsAre(a.get(), b.get(), c.get()));
    b.reset();
    EXPECT_THAT(app.Forms(), ElementsAre(a.get(), c.get()));
    EXPECT_FALSE(app.Terminated()) << "only the end of the main form ends the application";
}

TEST(Application, FormsSeeTheirMessagesFirst) {
    platform::Application app;
    TestForm form;
    base::UniqueWindow window(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                                    nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    // The messages are posted to the window itself, while the form reports the root that
    // GetAncestor finds for it.
    form.window = ::GetAncestor(window.get(), GA_ROOT);
    ::PostMessageW(window.get(), WM_APP, 0, 0);
    ::PostMessageW(window.get(), WM_APP + 1, 0, 0);
    app.ProcessMessages();
    // Two messages were posted and only WM_APP is claimed by the form, so the count is 1.
    EXPECT_EQ(form.intercepted, 1);
}

TEST(Application, NestedLoopsServeCallsAndEndWithTheApplication) {
    platform::Application app;
    Guard guard(app);
    std::vector<std::int32_t> values;
    orva::TIntAni ani;
    ani.SetDuration(20);
    ani.SetStep(4);
    ani.SetDeltaValue(4);
    ani.SetOnSync([&](std::int32_t v) { values.push_back(v); });
    ani.SetOnDone([&] { app.Terminate(); });
    int outerTurns = 0;
    platform::Timer startModal(10);
    startModal.OnTimer = [&] {
        // Switched off before the inner loop starts, since that loop also serves timer messages
        // and another tick would enter this handler again and nest a further loop.
        startModal.SetEnabled(false);
        ani.Start();
        // A modal loop: it must pass the calls on and end when the application ends.
        while (app.HandleMessage()) {
        }
    };
    while (app.HandleMessage()) ++outerTurns;
    ASSERT_FALSE(guard.fired);
    EXPECT_THAT(values, ElementsAre(1, 2, 3, 4, 4));
}

TEST(Application, OneAtATimeAndNoQuitLeftForTheNext) {
    {
        platform::Application app;
        EXPECT_THROW(platform::Application second, std::logic_error);
        EXPECT_EQ(platform::Application::Current(), &app);
        // Terminates without ever running a loop, so no loop has taken up the quit request when
        // the block ends.
        app.Terminate();
    }
    EXPECT_EQ(platform::Application::Current(), nullptr);
    platform::Application next;
    Guard guard(next);
    bool ticked = false;
    // The tick needs a loop that lives for at least 10 ms. A leftover quit request would make Run
    // return earlier and leave ticked false.
    platform::Timer tick(10);
    tick.OnTimer = [&] {
        ticked = true;
        next.Terminate();
    };
    next.Run();
    EXPECT_TRUE(ticked) << "the earlier application's quit request ended this loop";
}

// No loop runs while the animation plays, so its destructor has to deliver the values itself. Five
// steps and the repeated end value make six, all present before ProcessMessages is called.
TEST(Application, WaitingOnTheMainThreadWithoutALoop) {
    platform::Application app;
    std::vector<std::int32_t> values;
    {
        orva::TIntAni ani;
        ani.SetDuration(10);
        ani.SetStep(5);
        ani.SetDeltaValue(5);
        ani.SetOnSync([&](std::int32_t v) { values.push_back(v); });
        ani.Start();
    }  // deleting waits, serving the calls
    EXPECT_THAT(values, ElementsAre(1, 2, 3, 4, 5, 5));
    app.ProcessMessages();  // the wake messages left behind find nothing to do
    EXPECT_EQ(values.size(), 6u);
}

} // namespace
