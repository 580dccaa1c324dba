/*
 * Carries what the previous installation's report says from the start of an update to its end.
 * StepPrepare calls the noting step while the old report is still on disk, since StepWrite later
 * writes a new one over it; EndInstall calls the removing step only on success, after the commit.
 * Two file-level flags are the only link between the steps.
 */
#include "installer/EarlierShortcuts.h"

#include <windows.h>

#include "installer/MainUnit.h"
#include "shared/InstallReport.h"
#include "shared/RunLog.h"
#include "shared/UninstallRecord.h"
#include "utilities/Paths.h"

namespace installer {
namespace {

bool FStartMenu = false;
bool FDesktop = false;

void RemoveUserShortcut(tav::shared::TShortcutFolder folder) {
    // False picks this user's own folders; the shortcuts an all-users install makes itself are
    // asked for with true.
    const std::wstring link = tav::shared::ShortcutPath(folder, State().AppOptions.AppName, false);
    if (!tav::FileExists(link)) return;
    if (DeleteFileW(link.c_str())) tav::shared::LogLine(L"earlier shortcut removed: " + link);
    else tav::shared::LogFailure(L"the earlier shortcut could not be removed", link, GetLastError());
}

} // namespace

// The report lies in the install folder, which others may write: it only says which of the two
// shortcuts were made. Where they are and what they are called is the installer's own.
void NoteEarlierUserShortcuts() {
    // Cleared first, so that each early return below leaves nothing to remove.
    FStartMenu = FDesktop = false;
    if (State().InstallOptions.InstallPick != TInstallPick::AllUser || !State().PreviousInstall.Exists ||
        State().PreviousInstall.Kind != 1)
        return;
    tav::TInstallReport earlier;
    const std::wstring file = InstallFolder().WithDelimiter() + tav::InstallReportName;
    if (!tav::FileExists(file) || !tav::ReadInstallReportFile(file, earlier)) return;
    // The link's path is built from the current name, so a report with another name says nothing
    // about that link; case is ignored.
    if (earlier.SharedShortcuts || earlier.UserInstall || CompareStringOrdinal(earlier.AppName.c_str(), -1,
                                                                               State().AppOptions.AppName.c_str(), -1, TRUE) != CSTR_EQUAL)
        return;
    FStartMenu = earlier.CreateStartMenu;
    FDesktop = earlier.CreateDesktop;
    if (FStartMenu || FDesktop)
        tav::shared::LogLine(L"the earlier all-users installation has its shortcuts in this user's folders");
}

void RemoveEarlierUserShortcuts() {
    if (FStartMenu) RemoveUserShortcut(tav::shared::TShortcutFolder::StartMenuPrograms);
    if (FDesktop) RemoveUserShortcut(tav::shared::TShortcutFolder::Desktop);
    FStartMenu = FDesktop = false;
}

} // namespace installer
