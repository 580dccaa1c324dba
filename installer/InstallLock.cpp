// One install, update or uninstall of an application at a time: an install holds the
// application's lock from before step 1 until it has ended (rolled back or kept).
#include "installer/MainUnit.h"
#include "shared/ApplicationLock.h"

namespace installer {
namespace {

// Says so when another holds the lock: a "<!>" line in silent mode, a dialog in the window.
bool TakeOrSay() {
    if (tav::shared::ApplicationLock().Take(State().AppOptions.AppId) != tav::shared::TLockResult::Busy) return true;
    const std::wstring text = tav::shared::AnotherInstallRunningText(State().AppOptions.AppName);
    if (tav::shared::SilentRequested())
        ConsoleLine(L"<!> Error: " + text);
    else
        ShowMessageDialog(L"Error", text, TDialogButtons::Ok);
    return false;
}

} // namespace

bool TakeInstallLock() {
    if (TakeOrSay()) return true;
    State().LockHeldByAnother = true;
    State().Failed = true;
    return false;
}

bool AnotherInstallRunning() { return State().LockHeldByAnother; }

void ReleaseInstallLock() { tav::shared::ApplicationLock().Release(); }

bool TakeLockForCleanUp() { return TakeOrSay(); }

} // namespace installer
