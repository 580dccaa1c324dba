// One install, update or uninstall of an application at a time: an install holds the
// application's lock from before step 1 until it has ended (rolled back or kept).
#include "installer/MainUnit.h"
#include "shared/ApplicationLock.h"
#include "shared/RunLog.h"

namespace installer {
namespace {

// Says so when another holds the lock: a "<!>" line in silent mode, a dialog in the window.
bool TakeOrSay() {
    switch (tav::shared::ApplicationLock().Take(State().AppOptions.AppName)) {
    case tav::shared::TLockResult::Taken: return true;
    case tav::shared::TLockResult::Abandoned:
        tav::shared::LogLine(L"an earlier install or uninstall of " + State().AppOptions.AppName +
                             L" ended without finishing");
        return true;
    default: break;
    }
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
