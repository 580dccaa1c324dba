#include <windows.h>

#include <cmath>
#include <optional>

#include "uninstaller/MainUnit.h"
#include "shared/PhaseTimes.h"
#include "shared/RunLog.h"
#include "shared/UninstallRecord.h"
#include "utilities/InstallManifest.h"
#include "utilities/InstallReport.h"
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

// What step 2 learnt of the install folder, for the removal of what a running launcher kept.
std::optional<tav::TInstallManifest> gManifest;

// A folder an installation of this application created is removed whole; a folder that was
// there before loses only what the installation placed in it. Without its manifest, a report
// of this installer cannot tell which it is, so nothing of the folder is deleted.
tav::TDeleteResult DeleteInstallFolder() {
    if (!tav::DirectoryExists(AppOptions.InstallPath)) return tav::DeleteFolderTree(AppOptions.InstallPath);
    const std::wstring manifestPath = tav::IncludeTrailingPathDelimiter(AppOptions.InstallPath) + tav::kInstallManifestName;
    if (!gManifest) {
        tav::TInstallManifest manifest;
        if (tav::ReadInstallManifest(manifestPath, manifest)) gManifest = manifest;
        tav::shared::MarkPhase(L"manifest read");
    }
    if (gManifest)
        return gManifest->CreatedFolder ? tav::DeleteFolderTree(AppOptions.InstallPath)
                                        : tav::DeleteManifestEntries(AppOptions.InstallPath, *gManifest);
    if (!AppOptions.ManifestExpected) return tav::DeleteFolderTree(AppOptions.InstallPath);
    ConsoleLine(L"<!> Error: The install manifest could not be read, so nothing of the install folder was deleted: " +
                manifestPath);
    return tav::TDeleteResult::Invalid;
}

bool Succeeded(tav::TDeleteResult r) { return r == tav::TDeleteResult::Deleted || r == tav::TDeleteResult::Missing; }

// What a deletion did, in the log.
tav::TDeleteResult Told(tav::TDeleteResult r, const wchar_t* what, const std::wstring& folder) {
    switch (r) {
    case tav::TDeleteResult::Deleted: tav::shared::LogLine(std::wstring(what) + L" removed: " + folder); break;
    case tav::TDeleteResult::Missing: tav::shared::LogLine(std::wstring(what) + L" was not there: " + folder); break;
    case tav::TDeleteResult::Protected:
        tav::shared::LogFailure(std::wstring(what) + L" is a protected folder, nothing of it was deleted", folder, 0);
        break;
    case tav::TDeleteResult::Invalid:
        tav::shared::LogFailure(std::wstring(what) + L" could not be deleted (not a usable folder path)", folder, 0);
        break;
    }
    return r;
}

// Whether the report's folders can be used at all: an empty one names nothing, any other must be
// absolute. A report that fails this removes nothing, shortcuts and record included; the first
// step says why.
bool ReportFoldersUsable(int step) {
    for (const std::wstring* path : {&AppOptions.InstallPath, &AppOptions.AppDataPath})
        if (!path->empty() && tav::AbsolutePath(*path).empty()) {
            Failed = true;
            if (step == 1)
                ConsoleLine(L"<!> Error: The install report names a folder that is not an absolute path: " + *path);
            return false;
        }
    return true;
}

bool StepDeleteFolders() {
    if (!AppOptions.InstallPath.empty() &&
        !Succeeded(Told(DeleteInstallFolder(), L"the install folder", AppOptions.InstallPath)))
        return false;
    return !AppOptions.RemoveProgramData || AppOptions.AppDataPath.empty() ||
           Succeeded(Told(tav::DeleteFolderTree(AppOptions.AppDataPath), L"the data folder", AppOptions.AppDataPath));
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
        if (!ReportFoldersUsable(step)) return false;
        switch (step) {
        case 1:
            DeleteShortcut(AppOptions.CreateStartMenu, tav::shared::TShortcutFolder::StartMenuPrograms);
            DeleteShortcut(AppOptions.CreateDesktop, tav::shared::TShortcutFolder::Desktop);
            return true;
        case 2:
            if (StepDeleteFolders()) return true;
            Failed = true;
            return false;
        default: RemoveRegistryRecord(); return true;
        }
    });
}

void RemoveInstallFolderRest() {
    if (!AppOptions.InstallPath.empty() && !tav::AbsolutePath(AppOptions.InstallPath).empty()) DeleteInstallFolder();
}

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
