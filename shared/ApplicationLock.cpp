#include "shared/ApplicationLock.h"

#include <windows.h>

#include <algorithm>

#include "shared/RunLog.h"

namespace tav::shared {

std::wstring TApplicationLock::NameFor(const std::wstring& appName) {
    std::wstring upper(appName);
    if (!upper.empty())
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, appName.c_str(), static_cast<int>(appName.size()),
                      upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
    return L"Global\\TavrenInstaller.Application." + upper;
}

TLockResult TApplicationLock::Take(const std::wstring& appName, unsigned long waitMs) {
    const std::wstring name = NameFor(appName);
    if (FHeld && name == FName) return TLockResult::Taken;
    Release();
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    for (;;) {
        // Only the rights that waiting and letting go need: a mutex made by another account may
        // grant no more.
        base::UniqueKernelHandle mutex(CreateMutexExW(nullptr, name.c_str(), 0, SYNCHRONIZE | MUTEX_MODIFY_STATE));
        const DWORD error = mutex ? ERROR_SUCCESS : GetLastError();
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        if (mutex) {
            const DWORD waited = WaitForSingleObject(mutex.get(), left);
            if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return TLockResult::Busy;
            FMutex = std::move(mutex);
            FName = name;
            FHeld = true;
            LogLine(L"holding the application's lock: " + name);
            if (waited != WAIT_ABANDONED) return TLockResult::Taken;
            LogLine(L"an earlier install or uninstall of " + appName + L" ended without finishing");
            return TLockResult::Abandoned;
        }
        // One that this account may not open exists only while the process of another account
        // that made it runs: it counts as held, and its end is looked for until the time is up.
        if (left == 0) {
            LogFailure(L"the application's lock could not be had", name, error);
            return TLockResult::Busy;
        }
        Sleep(std::min<DWORD>(left, 100));
    }
}

void TApplicationLock::Release() {
    if (FHeld) ReleaseMutex(FMutex.get());
    FHeld = false;
    FMutex.reset();
    FName.clear();
}

TApplicationLock& ApplicationLock() {
    static TApplicationLock lock;
    return lock;
}

std::wstring AnotherInstallRunningText(const std::wstring& appName) {
    return L"Another installation or uninstallation of " + appName +
           L" is running, so nothing was changed. Try again when it has finished";
}

} // namespace tav::shared
