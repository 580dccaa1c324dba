#include <windows.h>

#include <cmath>
#include <optional>

#include "uninstaller/MainUnit.h"
#include "uninstaller/StepProfile.h"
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
    if (tav::FileExists(link)) DeleteFileW(link.c_str());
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
        ProfileMark(L"manifest read");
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
    if (!AppOptions.InstallPath.empty() && !Succeeded(DeleteInstallFolder())) return false;
    return !AppOptions.RemoveProgramData || AppOptions.AppDataPath.empty() ||
           Succeeded(tav::DeleteFolderTree(AppOptions.AppDataPath));
}

} // namespace

// Subkeys first, deepest first; a record the system refuses to delete simply stays.
void RemoveRegistryRecord() { tav::shared::RemoveRecord(AppOptions.RegistryHIVE, AppOptions.RegistryRecord); }

bool RunStep(int step) {
    if (step >= 1 && step <= 3 && !ReportFoldersUsable(step)) return false;
    switch (step) {
    case 1:
        DeleteShortcut(AppOptions.CreateStartMenu, tav::shared::TShortcutFolder::StartMenuPrograms);
        DeleteShortcut(AppOptions.CreateDesktop, tav::shared::TShortcutFolder::Desktop);
        return true;
    case 2:
        if (StepDeleteFolders()) return true;
        Failed = true;
        return false;
    case 3: RemoveRegistryRecord(); return true;
    default: return true;
    }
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
