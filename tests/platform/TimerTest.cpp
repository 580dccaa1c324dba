/*
 * Checks timer defaults, when ticks occur, and what a handler may do to its own timer. Ticks
 * arrive through the application's message loop, so the tests that expect them create an
 * Application and call Run. Each of those has a 20000 ms guard timer that ends the loop if the
 * expected ticks stay away.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "platform/Application.h"
#include "platform/Timer.h"

namespace {

TEST(Timer, DefaultsAndChanges) {
    platform::Timer t;
    EXPECT_EQ(t.Interval(), 1000u);
    EXPECT_TRUE(t.Enabled());
    t.SetInterval(250);
    t.SetEnabled(false);
    EXPECT_EQ(t.Interval(), 250u);
    EXPECT_FALSE(t.Enabled());
}

TEST(Timer, TicksOnTheMainThreadOnlyWhileEnabled) {
    platform::Application app;
    const DWORD mainThread = ::GetCurrentThreadId();
    platform::Timer guard(20000);
    guard.OnTimer = [&] { app.Terminate(); };

    int disabledTicks = 0;
    platform::Timer disabled(10, false);
    disabled.OnTimer = [&] { ++disabledTicks; };
    // Left enabled, so the interval of 0 alone must keep it silent.
    platform::Timer zero(0);
    zero.OnTimer = [&] { ++disabledTicks; };

    int ticks = 0;
    bool onMain = true;
    platform::Timer t(10);
    t.OnTimer = [&] {
        onMain = onMain && ::GetCurrentThreadId() == mainThread;
        if (++ticks == 5) app.Terminate();
    };
    app.Run();
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(disabledTicks, 0) << "a disabled timer or one with interval 0 never ticks";
}

// The handler destroys the timer that holds it, so it touches nothing after the reset. Three ticks
// of the 50 ms timer leave ample time for a stray second tick to show.
TEST(Timer, MayBeDestroyedFromItsOwnTick) {
    platform::Application app;
    platform::Timer guard(20000);
    guard.OnTimer = [&] { app.Terminate(); };
    auto t = std::make_unique<platform::Timer>(10);
    int ticks = 0;
    t->OnTimer = [&] {
        ++ticks;
        t.reset();
    };
    platform::Timer after(50);
    int afterTicks = 0;
    after.OnTimer = [&] {
        if (++afterTicks == 3) app.Terminate();
    };
    app.Run();
    EXPECT_EQ(ticks, 1);
}

// Each tick switches the timer off, so reaching 3 takes two restarts by the 30 ms timer.
TEST(Timer, ReenablingStartsAgain) {
    platform::Application app;
    platform::Timer guard(20000);
    guard.OnTimer = [&] { app.Terminate(); };
    platform::Timer t(10);
    int ticks = 0;
    t.OnTimer = [&] {
        ++ticks;
        t.SetEnabled(false);
        if (ticks == 3) app.Terminate();
    };
    platform::Timer again(30);
    again.OnTimer = [&] { t.SetEnabled(true); };
    app.Run();
    EXPECT_EQ(ticks, 3);
}

} // namespace
