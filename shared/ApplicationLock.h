#pragma once
// One install, update or uninstall of an application at a time, across processes and sessions:
// a named mutex per application, held by the process that changes the installation. A process
// that ends, killed or not, lets go of it.
#include <string>

#include "base/UniqueHandle.h"

namespace tav::shared {

// How long a second install or uninstall waits for the first before it gives up, in milliseconds.
inline constexpr unsigned long kApplicationLockWait = 5000;

enum class TLockResult {
    Taken,      // now held
    Abandoned,  // its holder ended without letting go (it was killed): now held, and said in the log
    Busy,       // another process holds it
};

class TApplicationLock {
public:
    // The mutex's name for an application's short name, the record's key: in the global namespace,
    // so that every session finds it, and upper-cased, as Windows compares key names.
    static std::wstring NameFor(const std::wstring& appName);
    // Waits up to `waitMs` for the application's lock; a lock of that name held already is kept.
    // Must be released by the thread that took it.
    TLockResult Take(const std::wstring& appName, unsigned long waitMs = kApplicationLockWait);
    void Release();
    bool Held() const { return FHeld; }

private:
    base::UniqueKernelHandle FMutex;
    std::wstring FName;
    bool FHeld = false;
};

// The program's one lock.
TApplicationLock& ApplicationLock();

// What a second install or uninstall says before it ends with kStatusAnotherInstallRunning.
std::wstring AnotherInstallRunningText(const std::wstring& appName);

} // namespace tav::shared
