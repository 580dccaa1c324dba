// The per-application lock between installs and uninstalls: one holder at a time, whatever the
// letter case of the name, given up by a holder that ends without letting go.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "shared/ApplicationLock.h"

using namespace tav::shared;

namespace {

const wchar_t kApp[] = L"TavLockTestApp";

// Another holder: a thread of its own, as the mutex belongs to the thread that took it.
TLockResult TakeOnOtherThread(const std::wstring& name, unsigned long waitMs, bool release) {
    TLockResult result = TLockResult::Busy;
    std::thread([&] {
        TApplicationLock lock;
        result = lock.Take(name, waitMs);
        if (release) lock.Release();
    }).join();
    return result;
}

} // namespace

TEST(ApplicationLock, OneHolderPerApplicationNameAsWindowsComparesIt) {
    EXPECT_EQ(TApplicationLock::NameFor(L"Quill\u00e9fetch"), L"Global\\TavrenInstaller.Application.QUILL\u00c9FETCH");
    TApplicationLock lock;
    ASSERT_EQ(lock.Take(kApp, 0), TLockResult::Taken);
    EXPECT_TRUE(lock.Held());
    EXPECT_EQ(lock.Take(kApp, 0), TLockResult::Taken) << "the holder takes it again";
    for (const wchar_t* name : {L"TavLockTestApp", L"tavlocktestapp", L"TAVLOCKTESTAPP"})
        EXPECT_EQ(TakeOnOtherThread(name, 200, true), TLockResult::Busy) << "while held, under another case";
    EXPECT_EQ(TakeOnOtherThread(L"TavLockTestOther", 0, true), TLockResult::Taken) << "another application";
    lock.Release();
    EXPECT_FALSE(lock.Held());
    EXPECT_EQ(TakeOnOtherThread(kApp, 0, true), TLockResult::Taken) << "once let go";
}

TEST(ApplicationLock, AHolderThatEndsWithoutLettingGoGivesItUp) {
    TApplicationLock waiter;
    // The waiter's handle keeps the mutex alive past its holder, as a second install's does.
    std::thread holder([] {
        TApplicationLock lock;
        ASSERT_EQ(lock.Take(kApp, 0), TLockResult::Taken);
        // Ends holding it, as a killed process would.
        (void)new TApplicationLock(std::move(lock));
    });
    holder.join();
    EXPECT_EQ(waiter.Take(kApp, 2000), TLockResult::Abandoned);
    waiter.Release();
}
