#include <windows.h>

#include "shared/InstallState.h"
#include "shared/Rollback.h"
#include "shared/RunLog.h"
#include "shared/UninstallRecord.h"
#include "uninstaller/MainUnit.h"

namespace uninstaller {

// An install or update of this application that was killed left its journal, and the copies of
// the earlier version it kept aside, in the installer's state folder. It is rolled back first,
// rather than only removed: the journal alone knows what that install placed (also in another
// folder than the report's) and what it replaced, so the steps then remove one known
// installation. Whatever the rollback could not put back goes with the application: nothing of
// it may come back by a later install's rollback.
void RollBackUnfinishedInstall() {
    const bool allUsers = !State().AppOptions.UserInstall;
    std::wstring why;
    const auto state = tav::shared::InstallStateFolder(allUsers, State().AppOptions.Id(), false, why);
    if (!state) {
        tav::shared::LogLine(L"no unfinished installation to roll back: the installer's state folder: " + why);
        return;
    }
    const installer::TRollbackPlaces places{
        state->Child(L"Rollback"),
        tav::shared::ShortcutPath(tav::shared::TShortcutFolder::StartMenuPrograms, State().AppOptions.AppName,
                                  allUsers),
        tav::shared::ShortcutPath(tav::shared::TShortcutFolder::Desktop, State().AppOptions.AppName, allUsers),
        tav::shared::RecordKeyPath(State().AppOptions.Id()),
        state,
        allUsers ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER"};
    switch (installer::RollBackUnfinished(State().AppOptions.Id(), places, why)) {
    case installer::TRollbackResult::Nothing: break;
    case installer::TRollbackResult::RolledBack:
        ConsoleLine(L"(!) An unfinished installation was found and rolled back first");
        break;
    default:
        ConsoleLine(L"(!) An unfinished installation was found and could not be rolled back (" + why +
                    L"); what it kept aside is removed with the application");
        break;
    }
    if (!installer::RemoveUnfinished(places))
        tav::shared::LogFailure(L"what an unfinished installation kept aside could not be removed", state->Text(),
                                GetLastError());
    if (RemoveDirectoryW(state->LongForm().c_str())) tav::shared::LogLine(L"the installer's state folder removed: " + state->Text());
}

} // namespace uninstaller
