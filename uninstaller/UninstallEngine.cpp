#include <windows.h>

#include <cmath>
#include <optional>

#include "uninstaller/MainUnit.h"
#include "uninstaller/ReportCheck.h"
#include "shared/PhaseTimes.h"
#include "shared/RunLog.h"
#include "shared/UninstallRecord.h"
#include "shared/InstallManifest.h"
#include "shared/InstallReport.h"
#include "utilities/Paths.h"
#include "utilities/SafeDelete.h"

namespace uninstaller {
namespace {

// The user folder is looked up only for a shortcut the installation made.
void DeleteShortcut(bool wanted, tav::shared::TShortcutFolder folder) {
    if (!wanted) return;
    const std::wstring link = tav::shared::ShortcutPath(folder, AppOptions.AppName);
    if (!tav::FileExists(link)) return;
    if (DeleteFileW(link.c_str())) tav::shared::LogLine(L"shortcut removed: " + link);
    else tav::shared::LogFailure(L"the shortcut could not be removed", link, GetLastError());
}

// Why the uninstall failed, for the console line and the Fail page.
std::wstring gFailure;

// Only the first failure of an uninstall is told: the later ones follow from it.
void Fail(const std::wstring& why) {
    if (Failed) return;
    Failed = true;
    gFailure = why;
    ConsoleLine(L"<!> Error: " + why);
}

// What step 2 learnt of the install folder, for the removal of what a running launcher kept.
std::optional<tav::TInstallManifest> gManifest;

// The steps that use it run only once the check has found the folder usable.
const tav::FolderPath& InstallFolder() { return *AppOptions.Folders.Install; }

std::wstring ManifestPath() { return InstallFolder().WithDelimiter() + tav::kInstallManifestName; }

// Only what the installation placed goes, whoever made the folder: the manifest says what that
// is. Without it nothing of the folder is deleted; the folder itself goes when it is empty.
bool DeleteInstallFolder() {
    if (!InstallFolder().IsFolder()) {
        if (tav::DeleteFolderTree(InstallFolder()) == tav::TDeleteResult::Missing) return true;
        Fail(L"The install folder cannot be used: " + AppOptions.InstallPath);
        return false;
    }
    if (!gManifest) {
        tav::TInstallManifest manifest;
        if (tav::ReadInstallManifest(ManifestPath(), manifest) && manifest.AppName == AppOptions.AppName)
            gManifest = manifest;
        tav::shared::MarkPhase(L"manifest read");
    }
    if (!gManifest) {
        Fail(L"The install manifest could not be read, so nothing of the install folder was deleted: " + ManifestPath());
        return false;
    }
    switch (tav::DeleteListedEntries(InstallFolder(), gManifest->Files, gManifest->Folders)) {
    case tav::TDeleteResult::Deleted:
    case tav::TDeleteResult::Missing:
        tav::shared::LogLine(L"the manifest's entries removed from the install folder: " + AppOptions.InstallPath);
        return true;
    case tav::TDeleteResult::Linked:
        Fail(L"A folder in the install folder is a link, so nothing of the install folder was deleted: " +
             AppOptions.InstallPath);
        return false;
    case tav::TDeleteResult::Unlisted:
        Fail(L"The install manifest names a place outside the install folder, so nothing of it was deleted: " +
             ManifestPath());
        return false;
    default: Fail(L"The install folder cannot be used: " + AppOptions.InstallPath); return false;
    }
}

// The data folder goes whole, but never through a link on its way down from the maker's folder.
bool DeleteDataFolder() {
    const tav::FolderPath& folder = *AppOptions.Folders.Data;
    const std::wstring& data = folder.Text();
    if (!folder.IsFolder()) return true;
    // Another application's installation (a package whose short name is another's full name) is
    // not this one's data: it stays, and the uninstall of this one still succeeds.
    if (const std::wstring installation = InstallationAtDataFolder(folder, AppOptions.Folders.Install);
        !installation.empty()) {
        ConsoleLine(L"(!) The data folder was kept, because it is or holds or lies in " + installation + L": " + data);
        tav::shared::LogLine(L"the data folder kept: it is or holds or lies in " + installation + L": " + data);
        return true;
    }
    const auto maker = folder.Parent();
    if (!maker || tav::LinkOnTheWay(*maker, folder)) {
        Fail(L"The data folder is reached through a link, so it was not deleted: " + data);
        return false;
    }
    const tav::TDeleteResult r = tav::DeleteFolderTree(folder);
    if (r == tav::TDeleteResult::Deleted) tav::shared::LogLine(L"the data folder removed: " + data);
    if (r == tav::TDeleteResult::Deleted || r == tav::TDeleteResult::Missing) return true;
    Fail(L"The data folder cannot be used: " + data);
    return false;
}

// The whole report is checked once, before the first step removes anything; a report that fails
// removes nothing at all, shortcuts and record included.
bool ReportAccepted() {
    if (!AppOptions.Checked) {
        AppOptions.Checked = true;
        AppOptions.Refused = RefusedReportValue(AppOptions, AppOptions.Folders);
        if (!AppOptions.Refused.empty())
            Fail(L"The install report was refused, so nothing was removed: " + AppOptions.Refused);
    }
    return AppOptions.Refused.empty();
}

bool StepDeleteFolders() {
    if (AppOptions.Folders.Install && !DeleteInstallFolder()) return false;
    return !AppOptions.RemoveProgramData || !AppOptions.Folders.Data || DeleteDataFolder();
}

} // namespace

// Subkeys first, deepest first; a record the system refuses to delete simply stays.
void RemoveRegistryRecord() {
    const std::wstring key = AppOptions.RegistryHIVE + L"\\" + AppOptions.RegistryRecord;
    if (tav::shared::RemoveRecord(AppOptions.RegistryHIVE, AppOptions.RegistryRecord))
        tav::shared::LogLine(L"uninstall record removed: " + key);
    else if (!AppOptions.RegistryRecord.empty())
        tav::shared::LogLine(L"uninstall record not removed (missing, or refused by the system): " + key);
}

bool RunStep(int step) {
    static const wchar_t* const names[] = {L"Prepare", L"Delete Files", L"Remove Records"};
    if (step < 1 || step > 3) return true;
    return tav::shared::RunLoggedStep(step, names[step - 1], [step] {
        if (!ReportAccepted()) return false;
        switch (step) {
        case 1:
            RollBackUnfinishedInstall();
            DeleteShortcut(AppOptions.CreateStartMenu, tav::shared::TShortcutFolder::StartMenuPrograms);
            DeleteShortcut(AppOptions.CreateDesktop, tav::shared::TShortcutFolder::Desktop);
            return true;
        case 2: return StepDeleteFolders();
        default: RemoveRegistryRecord(); return true;
        }
    });
}

void RemoveInstallFolderRest() {
    if (!AppOptions.Folders.Install || !ReportAccepted()) return;
    DeleteInstallFolder();
    // The command interpreter that started the launcher may stay in the folder a moment longer
    // than the launcher: the folder, empty by now, goes once it has left. Nobody waits for this.
    const std::wstring folder = InstallFolder().LongForm();
    for (int i = 0; i < 20 && InstallFolder().IsFolder(); ++i) {
        Sleep(250);
        RemoveDirectoryW(folder.c_str());
    }
}

const std::wstring& FailureReason() { return gFailure; }

bool AppRunning() {
    if (!tav::FileExists(AppOptions.ExeLocation)) return false;
    const std::wstring name = tav::ExtractFileName(AppOptions.ExeLocation);
    if (name.empty()) return false;
    for (const auto& p : tav::GetProcesses())
        if (p.Module == name) {
            FoundProcess = p;
            return true;
        }
    return false;
}

void Navigation_TerminateClick() { FoundProcess.KillProcess(); }

void UninstallTickTimer() {
    if (View) View->SetProgress(static_cast<int>(std::nearbyint(StepCounter / 3.0 * 100)));
    ++StepCounter;
    // After a failed step the record stays: the Fail page asks the user to retry, and the list
    // of programs is where a retry starts.
    if (StepCounter > 3 || Failed) {
        Finish();
        return;
    }
    RunStep(StepCounter);
}

void Finish() {
    tav::shared::LogLine(Failed ? L"the uninstall failed" : L"the uninstall succeeded");
    if (View) View->StopTimer();
    if (View && View->IsVisible()) View->ShowResultPage(Failed);
    // The timer that calls this belongs to the window, so there is one to close.
    if (CloseAfterFinish && View) View->Close();
}

TProgramEnd CloseApp() {
    if (AutoDelete) tav::shared::ScheduleSelfDeletion();
    if (!View || !View->IsVisible()) return TProgramEnd::EndNow(Failed ? 1 : 0);
    View->Close();
    return TProgramEnd::GoOn();
}

} // namespace uninstaller
